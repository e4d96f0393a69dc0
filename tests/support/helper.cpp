// A second process for the tests of the platform layer.
//   reg-write FOLDER PREFIX COUNT   writes COUNT values PREFIX0.. one by one
//   reg-churn FOLDER                rewrites a large value forever ("ready" after the first)
//   hold-lock NAME                  takes the instance lock: prints "locked" and waits, or "busy"
//   send SERVICE TOPIC MACRO...     hands the macros over; exit code 0 on success
#include "platform/handoffchannel.h"
#include "platform/instancelock.h"
#include "platform/registrystore.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString cmd = args.value(0);
    const QString key = QStringLiteral("Software\\Test");

    if (cmd == u"reg-write" && args.size() == 4) {
        RegistryStore store(args[1]);
        const int count = args[3].toInt();
        for (int i = 0; i < count; ++i)
            if (!store.writeDWord(Hive::CurrentUser, key, args[2] + QString::number(i), quint32(i)))
                return 1;
        return 0;
    }
    if (cmd == u"reg-churn" && args.size() == 2) {
        RegistryStore store(args[1]);
        for (quint32 n = 1;; ++n) {
            // Both values change together in one write: a reader sees both or neither.
            store.update(Hive::CurrentUser, [&](HiveData &d) {
                d.setValue(key, RegValue{QStringLiteral("Counter"), RegValue::DWord, {}, n});
                d.setValue(key, RegValue{QStringLiteral("Payload"), RegValue::String,
                                         QString(200000, QChar(u'a' + n % 26)), 0});
                return true;
            });
            if (n == 1) {
                std::printf("ready\n");
                std::fflush(stdout);
            }
        }
    }
    if (cmd == u"hold-lock" && args.size() == 2) {
        InstanceLock lock(args[1]);
        if (!lock.tryLock()) {
            std::printf("busy\n");
            return 3;
        }
        std::printf("locked\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    }
    if (cmd == u"send" && args.size() >= 3) {
        HandoffClient client(args[1], args[2]);
        return client.send(args.mid(3)) ? 0 : 1;
    }
    std::fprintf(stderr, "tl_testhelper: bad arguments\n");
    return 2;
}
