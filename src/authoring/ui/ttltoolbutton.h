/*
 * Declares a tool button and a menu action that each carry a PaletteTemplates set of before and
 * after texts, exposed as Qt properties so they can be set by name through the meta-object system.
 * Both classes have the same accessors. The HTML setters pass text through ExpandPaletteBreaks
 * while the XHTML setters store it unchanged, so reading sbefore or safter after a write gives the
 * expanded text rather than the text that was written.
 */
#pragma once

#include "authoring/palette.h"

#include <QAction>
#include <QToolButton>

// A palette button carrying its templates. Writing sbefore or safter turns
// every "//N" into a line break; the XHTML texts are kept as written.
class TTLToolButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QString sbefore READ sbefore WRITE setSbefore)
    Q_PROPERTY(QString safter READ safter WRITE setSafter)
    Q_PROPERTY(QString xsbefore READ xsbefore WRITE setXsbefore)
    Q_PROPERTY(QString xsafter READ xsafter WRITE setXsafter)
public:
    explicit TTLToolButton(QWidget *parent = nullptr);

    QString sbefore() const { return m_templates.before; }
    QString safter() const { return m_templates.after; }
    QString xsbefore() const { return m_templates.xhtmlBefore; }
    QString xsafter() const { return m_templates.xhtmlAfter; }
    // The getter returns the expanded form, so writing back what was read keeps the line breaks
    // and has no "//N" left to expand.
    void setSbefore(const QString &text) { m_templates.before = ExpandPaletteBreaks(text); }
    void setSafter(const QString &text) { m_templates.after = ExpandPaletteBreaks(text); }
    void setXsbefore(const QString &text) { m_templates.xhtmlBefore = text; }
    void setXsafter(const QString &text) { m_templates.xhtmlAfter = text; }

    // A reference into the object, valid only as long as the button lives.
    const PaletteTemplates &templates() const { return m_templates; }

private:
    PaletteTemplates m_templates;
};

// The menu item twin of TTLToolButton, with the same texts and rule.
class TTLMenuItem : public QAction
{
    Q_OBJECT
    Q_PROPERTY(QString sbefore READ sbefore WRITE setSbefore)
    Q_PROPERTY(QString safter READ safter WRITE setSafter)
    Q_PROPERTY(QString xsbefore READ xsbefore WRITE setXsbefore)
    Q_PROPERTY(QString xsafter READ xsafter WRITE setXsafter)
public:
    explicit TTLMenuItem(const QString &caption, QObject *parent = nullptr);

    QString sbefore() const { return m_templates.before; }
    QString safter() const { return m_templates.after; }
    QString xsbefore() const { return m_templates.xhtmlBefore; }
    QString xsafter() const { return m_templates.xhtmlAfter; }
    void setSbefore(const QString &text) { m_templates.before = ExpandPaletteBreaks(text); }
    void setSafter(const QString &text) { m_templates.after = ExpandPaletteBreaks(text); }
    void setXsbefore(const QString &text) { m_templates.xhtmlBefore = text; }
    void setXsafter(const QString &text) { m_templates.xhtmlAfter = text; }

    const PaletteTemplates &templates() const { return m_templates; }

private:
    PaletteTemplates m_templates;
};
