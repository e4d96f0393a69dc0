#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

// A grid of special characters. Each entry is a value "description|display|
// named form|code"; the cells show the display text, fill row by row and are
// centred in the control. Entries that do not fit are not shown.
class TEntityViewer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QStringList Entities READ Entities WRITE SetEntities)
    Q_PROPERTY(int ColWidth READ ColWidth WRITE SetColWidth)
    Q_PROPERTY(int ColHeight READ ColHeight WRITE SetColHeight)
    Q_PROPERTY(QString CellHint READ CellHint)

public:
    explicit TEntityViewer(QWidget *parent = nullptr);

    QStringList Entities() const { return m_entities; }
    void SetEntities(const QStringList &entities);
    int ColWidth() const { return m_colWidth; }
    void SetColWidth(int width);
    int ColHeight() const { return m_colHeight; }
    void SetColHeight(int height);
    // The hint of the cell under the mouse: description + " -> " + named form.
    QString CellHint() const { return m_cellHint; }

    int Columns() const;
    int Rows() const;
    // How many entries have a cell.
    int VisibleCount() const;
    // The entry shown at `pos`, or -1 outside the grid and on an empty cell.
    int EntityAt(QPoint pos) const;
    QRect CellRect(int index) const;
    int SelectedIndex() const { return m_selected; }

    // Double click on the selected cell: description, display, named form, code.
    std::function<void(TEntityViewer *, const QString &, const QString &, const QString &,
                       const QString &)>
        onExecuteEntity;
    std::function<void(TEntityViewer *, const QString &)> onHintEntity;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPoint gridOrigin() const;
    void select(int index);
    void setHint(const QString &hint);

    QStringList m_entities;
    int m_colWidth = 30;
    int m_colHeight = 30;
    int m_selected = -1;
    QString m_cellHint;
};
