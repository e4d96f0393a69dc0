#pragma once

#include <QByteArray>
#include <QDialog>

#include <functional>

class QPushButton;
class QTextEdit;

// "RichText-Anzeige": shows and saves RTF documents and shows the active
// document's selection as coloured rich text.
class Tfrtfviewer : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrtfviewer(QWidget *parent = nullptr);

    bool loadFile(const QString &fileName);
    bool saveFile(const QString &fileName);
    // "Markierung konvertieren": the selection as RTF, shown here; the
    // clipboard is left alone.
    void convertSelection();
    QString fileName() const { return m_fileName; }

    // The active document's selection as syntax-coloured RTF.
    std::function<QByteArray()> selectionAsRtf;

    QTextEdit *richEdit = nullptr;
    QPushButton *bLoad = nullptr;
    QPushButton *bSave = nullptr;
    QPushButton *bConvert = nullptr;
    QPushButton *bClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString m_fileName;
    bool m_shownOnce = false;
};
