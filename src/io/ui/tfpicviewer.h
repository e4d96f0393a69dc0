#pragma once

#include <QByteArray>
#include <QColor>
#include <QDialog>
#include <QImage>

#include <functional>

class QCheckBox;
class QLabel;
class QMovie;
class QPushButton;
class QRadioButton;

// "Bildbetrachter": shows a BMP, JPEG, PNG or GIF picture and, on a click,
// inserts the pixel's colour or its coordinates into the active document.
class Tfpicviewer : public QDialog
{
    Q_OBJECT
public:
    explicit Tfpicviewer(QWidget *parent = nullptr);
    ~Tfpicviewer() override;

    // Loads a picture by its extension; false when it was not shown.
    bool LoadPicture(const QString &fileName);
    // "Bild neu speichern" to the given name.
    bool SavePicture(const QString &fileName);

    QString kind() const { return m_kind; }
    QString fileName() const { return m_fileName; }
    int clickMode() const { return m_clickMode; }
    // The picture's size: that of the bitmap, or of the GIF's current frame.
    QSize pictureSize() const;
    QColor pixelAt(int x, int y) const;

    // The mouse over the picture and a click on it, in picture pixels.
    void pointAt(int x, int y);
    void clickAt(int x, int y);

    // Inserts text at the active editor's caret, replacing its selection.
    std::function<void(const QString &)> insertText;

    QLabel *bitmapView = nullptr;
    QLabel *animationView = nullptr;
    QLabel *statusLine = nullptr;
    QLabel *sizeLabel = nullptr;
    QLabel *coordinates = nullptr;
    QLabel *colorField = nullptr;
    QLabel *colorText = nullptr;
    QPushButton *bLoad = nullptr;
    QPushButton *bSave = nullptr;
    QPushButton *bClose = nullptr;
    QCheckBox *cbAnimated = nullptr;
    QRadioButton *rbNothing = nullptr;
    QRadioButton *rbColor = nullptr;
    QRadioButton *rbCoordinates = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showKind();

    QString m_kind;
    QString m_fileName;
    int m_clickMode = 0;
    QColor m_color;
    QImage m_bitmap;
    QByteArray m_gifBytes;
    QMovie *m_movie = nullptr;
};
