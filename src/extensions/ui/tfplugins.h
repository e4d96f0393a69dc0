#pragma once

#include <QDialog>

class PluginHost;
class QLabel;
class QPushButton;
class QTabBar;

// "Plugininformationen": one tab per loaded plugin, own and Weaverslave first,
// then EPS.
class Tfplugins : public QDialog
{
    Q_OBJECT
public:
    Tfplugins(PluginHost &host, QWidget *parent = nullptr);

    QTabBar *tabs() const { return m_tabs; }
    // The value label of a field by its caption ("Autor:" ...); the second
    // field's caption changes with the kind.
    QLabel *value(const QString &field) const;
    QLabel *secondCaption() const { return m_secondCaption; }
    QLabel *nameLabel() const { return m_name; }
    QPushButton *infoButton() const { return m_info; }
    QPushButton *helpButton() const { return m_help; }
    QPushButton *configButton() const { return m_config; }
    QPushButton *uninstallButton() const { return m_uninstall; }

private:
    struct Tab {
        bool eps = false;
        QString fileName;   // ties the tab to its plugin, whatever the lists do
    };
    void showTab(int index);
    int epsIndex() const;

    PluginHost &m_host;
    QList<Tab> m_tabList;
    QTabBar *m_tabs;
    QLabel *m_name, *m_secondCaption;
    QList<std::pair<QString, QLabel *>> m_values;
    QPushButton *m_info, *m_help, *m_config, *m_uninstall;
};
