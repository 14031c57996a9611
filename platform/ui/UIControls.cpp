// Controls: widgets by kind, values, attributes, labels, timers, rings,
// pictures, and the operator events of every control.
#include "platform/ui/UIInternal.h"

#include "platform/utility/Utility.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QTextCursor>

#include <cmath>

namespace uiimpl {

// Builds panel controls from their definitions and keeps each one's value and attributes in a
// Control record beside its Qt widget. Setters change the record first and then refresh the widget
// through the show and apply helpers; getters read mostly from the record. Operator input runs the
// other way: a Qt signal or the event filter finds the Control again by panel and control id,
// stores the new value and dispatches an event. The settingValue mark separates changes made by
// code from the operator's. The UI_ functions at the end check their arguments and hand the work
// to these helpers through onControl or callQueued.
Control::Control() = default;
Control::~Control() = default;

// Qt's progress bar counts in whole numbers, so a bar is given this many steps and the double
// value is mapped onto them; one step is a hundredth of a percent of the control's range.
static const int kProgressSteps = 10000;

// Decides whether createControl makes a separate QLabel. Buttons carry their text themselves and a
// timer shows nothing, so for these c->label stays null and the label attributes answer
// UI_ERR_INVALID_ATTRIBUTE.
static bool hasLabel(int kind)
{
    switch (kind) {
    case UI_CTRL_COMMAND_BUTTON:
    case UI_CTRL_TOGGLE_BUTTON:
    case UI_CTRL_TIMER:
        return false;
    default:
        return true;
    }
}

// These two kinds have their label to the right of the widget; placeLabel puts the others above
// it.
static bool labelBeside(int kind)
{
    return kind == UI_CTRL_CHECK_BOX || kind == UI_CTRL_RADIO_BUTTON;
}

static bool isNumeric(int kind)
{
    return kind == UI_CTRL_NUMERIC || kind == UI_CTRL_NUMERIC_INDICATOR;
}

static bool isBinary(int kind)
{
    return kind == UI_CTRL_LED || kind == UI_CTRL_CHECK_BOX || kind == UI_CTRL_TOGGLE_BUTTON ||
           kind == UI_CTRL_RADIO_BUTTON;
}

static bool hasText(int kind)
{
    return kind == UI_CTRL_STRING || kind == UI_CTRL_TEXT_BOX || kind == UI_CTRL_TEXT_MSG;
}

// Limits v to the control's range, but only while minValue <= maxValue. A reversed range counts as
// no limit, which lets a caller move both limits one after the other: going from 0..10 to 20..30,
// the range is 20..10 for a moment and the value is left alone until the second limit arrives.
static double clampValue(const Control *c, double v)
{
    if (c->minValue <= c->maxValue) {
        if (v < c->minValue)
            v = c->minValue;
        if (v > c->maxValue)
            v = c->maxValue;
    }
    return v;
}

// Tells which setter family an attribute belongs to: 's' string, 'd' double, 'i' int. An attribute
// missing from the list counts as 'i', so a new string or double attribute must be added here, or
// createControl and the double variants would treat it as an int.
int attributeType(int attribute)
{
    switch (attribute) {
    case UI_ATTR_TITLE:
    case UI_ATTR_LABEL_TEXT:
    case UI_ATTR_TOOLTIP_TEXT:
    case UI_ATTR_PROGRESS_TEXT:
    case UI_ATTR_XNAME:
    case UI_ATTR_YNAME:
    case UI_ATTR_TEXT_FONT:
        return 's';
    case UI_ATTR_MIN_VALUE:
    case UI_ATTR_MAX_VALUE:
    case UI_ATTR_INCR_VALUE:
    case UI_ATTR_INTERVAL:
        return 'd';
    // The value has no type of its own: it depends on the kind of control, which initialValueType
    // answers.
    case UI_ATTR_CTRL_VALUE:
        return 0;
    default:
        return 'i';
    }
}

// Chooses which field of a definition entry holds the initial value: 'd' for numerics and progress
// bars, 's' for text kinds, 'i' for on/off kinds and rings. The result 0 means the kind takes no
// initial value; createControl then goes through setCtrlInt, which reports the error.
int initialValueType(int kind)
{
    if (isNumeric(kind) || kind == UI_CTRL_PROGRESS_BAR)
        return 'd';
    if (hasText(kind))
        return 's';
    if (isBinary(kind) || kind == UI_CTRL_RING)
        return 'i';
    return 0;
}

// ------------------------------------------------------------------ widgets

class LedWidget : public QWidget {
public:
    // Holds the two ids and looks the Control up at each paint, so the widget has no pointer that
    // could outlive the record.
    LedWidget(int panel, int control, QWidget *parent) : QWidget(parent), panel(panel), control(control) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        Control *c = findControl(panel, control);
        if (!c)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A dimmed LED is not disabled as a Qt widget (see applyDimmed), so the faded look has to
        // come from here.
        if (c->dimmed)
            painter.setOpacity(0.4);
        QColor fill = toQColor(c->intValue ? c->onColor : c->offColor);
        painter.setBrush(fill);
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        // The inset keeps the one-pixel outline and its smoothed edge inside the widget, where it
        // is not clipped.
        QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        painter.drawRoundedRect(r, 3, 3);
    }

private:
    int panel, control;
};

// Keeps its value as a double of its own: the text shows it to the
// precision, and only the operator's edited text replaces it.
class NumericBox : public QAbstractSpinBox {
public:
    NumericBox(int panel, int control, QWidget *parent) : QAbstractSpinBox(parent), panel(panel), control(control)
    {
        // Qt sends textEdited for the operator's typing but not for setText, so showValue can
        // rewrite the text without marking it as edited.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this]() { dirty = true; });
        connect(this, &QAbstractSpinBox::editingFinished, this, [this]() { commitText(); });
    }

    // Writes the stored value into the field with the decimals of the precision, none for the int
    // type. The stored double is not touched: 1.23456 with precision 2 shows as 1.23 and still
    // reads back as 1.23456.
    void showValue()
    {
        Control *c = findControl(panel, control);
        if (!c)
            return;
        int decimals = c->dataType == UI_DATA_INT ? 0 : std::max(0, std::min(15, c->precision));
        lineEdit()->setText(QString::number(c->numValue, 'f', decimals));
        dirty = false;
    }

    // The operator's text becomes the value; returns 1 when it did.
    int commitText()
    {
        // Without this check, just leaving the field would replace the stored value by its rounded
        // text. It also keeps Enter followed by a loss of focus from committing twice.
        if (!dirty)
            return 0;
        // Taken down before the events go out: a callback may move the focus, which makes Qt
        // report the end of editing again while this call still runs.
        dirty = false;
        Control *c = findControl(panel, control);
        if (!c)
            return 0;
        QString text = lineEdit()->text().trimmed();
        // A comma is taken as the decimal point, so 1,5 gives 1.5. Thousands separators are not
        // understood: 1,234.5 becomes 1.234.5, which does not parse, and the old value comes back.
        text.replace(QChar(','), QChar('.'));
        bool ok = false;
        double v = text.toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            // Text that is no finite number is dropped without an event, and the field shows the
            // stored value again.
            showValue();
            return 0;
        }
        if (c->dataType == UI_DATA_INT)
            v = std::round(v);
        c->numValue = clampValue(c, v);
        // Shows what was really stored, which may differ from what was typed after rounding and
        // clamping: with a maximum of 10, typing 12 shows 10.
        showValue();
        // Copied to locals because the callback of the first event may discard the panel, and the
        // second dispatch must not read members of this object after that.
        int p = panel, id = control;
        dispatchCtrl(p, id, UI_EVENT_VALUE_CHANGED, 0, 0);
        dispatchCtrl(p, id, UI_EVENT_COMMIT, 0, 0);
        return 1;
    }

    // Arrow buttons and keys come here with the signed number of steps; each step adds incrValue.
    // An arrow press counts as a finished change, so VALUE_CHANGED and COMMIT both follow, also
    // when clamping left the value as it was.
    void stepBy(int steps) override
    {
        Control *c = findControl(panel, control);
        if (!c || c->mode == UI_CTRL_MODE_INDICATOR)
            return;
        // Text still being edited is taken over first, so the step starts from what the operator
        // sees: with 5 stored, 8 typed and a step of 1, an arrow up gives 9.
        commitText();
        // Looked up again because commitText may have run callbacks, and these can remove the
        // control.
        c = findControl(panel, control);
        if (!c)
            return;
        double v = c->numValue + steps * c->incrValue;
        if (c->dataType == UI_DATA_INT)
            v = std::round(v);
        c->numValue = clampValue(c, v);
        showValue();
        int p = panel, id = control;
        dispatchCtrl(p, id, UI_EVENT_VALUE_CHANGED, 0, 0);
        dispatchCtrl(p, id, UI_EVENT_COMMIT, 0, 0);
    }

protected:
    StepEnabled stepEnabled() const override
    {
        Control *c = findControl(panel, control);
        if (!c || c->mode == UI_CTRL_MODE_INDICATOR || c->dimmed)
            return StepNone;
        StepEnabled e = StepNone;
        // The same rule as in clampValue: a reversed range has no limits, so both arrows stay on.
        // The comparisons are strict, so an arrow goes off once the value sits on its limit.
        if (!(c->minValue <= c->maxValue) || c->numValue < c->maxValue)
            e |= StepUpEnabled;
        if (!(c->minValue <= c->maxValue) || c->numValue > c->minValue)
            e |= StepDownEnabled;
        return e;
    }

    // Filters typing only. A character that cannot be part of a number is refused at once;
    // unfinished input such as a lone minus sign or 1e is let through as Intermediate. The range
    // is not checked here, since commitText clamps later.
    QValidator::State validate(QString &input, int &) const override
    {
        for (QChar ch : input)
            if (!(ch.isDigit() || ch == '.' || ch == ',' || ch == '-' || ch == '+' || ch == 'e' || ch == 'E' ||
                  ch == ' '))
                return QValidator::Invalid;
        bool ok = false;
        QString t = input.trimmed();
        t.replace(QChar(','), QChar('.'));
        t.toDouble(&ok);
        return ok ? QValidator::Acceptable : QValidator::Intermediate;
    }

public:
    // Enters text as if the operator had typed it and left the field. setText does not send
    // textEdited, so the mark has to be set by hand, or commitText would ignore the text.
    void typeText(const QString &text)
    {
        lineEdit()->setText(text);
        dirty = true;
        commitText();
    }

    int panel, control;
    // True while the field holds operator text that has not been taken over into numValue yet.
    bool dirty = false;
};

// Mouse, key and focus events of one control, and its context menu.
class CtrlFilter : public QObject {
public:
    // The filter keeps ids, not a Control pointer, and looks the control up for each event; once
    // the control is gone, events pass through untouched.
    CtrlFilter(int panel, int control, QObject *parent) : QObject(parent), panel(panel), control(control) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        Control *c = findControl(panel, control);
        if (!c)
            return false;
        QWidget *source = qobject_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return mouse(c, source, static_cast<QMouseEvent *>(event));
        case QEvent::KeyPress: {
            QKeyEvent *k = static_cast<QKeyEvent *>(event);
            int code = keyCode(k);
            if (code == 0)
                return false;
            // A result of true stops the event in Qt's filter chain, so a callback that returns
            // non-zero keeps the key from the widget.
            return dispatchCtrl(panel, control, UI_EVENT_KEYPRESS, code, 0) != 0;
        }
        case QEvent::FocusIn:
            // The filter also sits on the viewport of scrolling widgets; comparing with the widget
            // itself keeps the viewport's own focus changes from being reported.
            if (source == c->widget)
                dispatchCtrl(panel, control, UI_EVENT_GOT_FOCUS, 0, 0);
            return false;
        case QEvent::FocusOut:
            if (source == c->widget) {
                // A text box has no signal for finished editing, so leaving it with unreported
                // typing counts as the commit. The mark is cleared before the dispatch, and COMMIT
                // comes before LOST_FOCUS.
                if (c->kind == UI_CTRL_TEXT_BOX && c->widget->property("orvDirty").toBool()) {
                    c->widget->setProperty("orvDirty", false);
                    dispatchCtrl(panel, control, UI_EVENT_COMMIT, 0, 0);
                }
                dispatchCtrl(panel, control, UI_EVENT_LOST_FOCUS, 0, 0);
            }
            return false;
        case QEvent::ContextMenu: {
            // With the menu switched off the event is swallowed, so Qt's own menu, such as copy
            // and paste in a text field, does not open either.
            if (!c->popupMenuEnabled)
                return true;
            QContextMenuEvent *m = static_cast<QContextMenuEvent *>(event);
            bool hasOwn = false;
            // Separators do not count: a list holding nothing else is treated as having no items
            // of its own.
            for (const CtrlMenuItem &item : c->menuItems)
                hasOwn = hasOwn || !item.separator;
            if (!hasOwn && !c->hideBuiltIns && c->kind != UI_CTRL_TABLE)
                return false;  // the toolkit's own menu
            showCtrlContextMenu(c, m->globalPos());
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Turns mouse events into control events with panel coordinates. A result of true keeps the
    // event from the widget; that happens for right presses and double clicks on a table, while
    // other widgets go on to handle the mouse as usual.
    bool mouse(Control *c, QWidget *source, QMouseEvent *e)
    {
        QPoint p = toPanelPoint(c, source, e->position().toPoint());
        // The ids are copied first because a callback may discard the panel, and this filter with
        // it.
        int id = control, pnl = panel;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (e->button() == Qt::LeftButton) {
                dispatchCtrl(pnl, id, UI_EVENT_LEFT_CLICK, p.x(), p.y());
            } else if (e->button() == Qt::RightButton) {
                bool table = c->kind == UI_CTRL_TABLE;  // c may be gone once a callback ran
                if (table)
                    tableRightPress(c, e->position().toPoint());
                dispatchCtrl(pnl, id, UI_EVENT_RIGHT_CLICK, p.x(), p.y());
                return table;
            }
            return false;
        case QEvent::MouseButtonRelease:
            if (e->button() == Qt::LeftButton)
                dispatchCtrl(pnl, id, UI_EVENT_LEFT_CLICK_UP, p.x(), p.y());
            return false;
        case QEvent::MouseButtonDblClick:
            if (e->button() == Qt::LeftButton) {
                dispatchCtrl(pnl, id, UI_EVENT_LEFT_DOUBLE_CLICK, p.x(), p.y());
                // A table is display only: nothing else may happen to it.
                Control *again = findControl(pnl, id);
                return again && again->kind == UI_CTRL_TABLE;
            }
            return false;
        case QEvent::MouseMove:
            // A move with no button held is not reported, so hovering costs no callbacks.
            if (e->buttons() != Qt::NoButton)
                dispatchCtrl(pnl, id, UI_EVENT_MOUSE_MOVE, p.x(), p.y());
            return false;
        default:
            return false;
        }
    }

public:
    // Translates a Qt key to the code of UI_EVENT_KEYPRESS; 0 means a key that is not reported,
    // such as Shift pressed alone. Ctrl+S gives 0x53 with the Ctrl bit, that is 0x02000053.
    // Letters come in upper case because Qt's key values do, whether or not Shift is held.
    static int keyCode(QKeyEvent *k)
    {
        int key = k->key();
        int code = 0;
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: code = UI_KEY_ENTER; break;
        case Qt::Key_Escape: code = UI_KEY_ESCAPE; break;
        case Qt::Key_Delete: code = UI_KEY_DELETE; break;
        case Qt::Key_Backspace: code = UI_KEY_BACKSPACE; break;
        case Qt::Key_Tab: code = UI_KEY_TAB; break;
        case Qt::Key_Up: code = UI_KEY_UP; break;
        case Qt::Key_Down: code = UI_KEY_DOWN; break;
        case Qt::Key_Left: code = UI_KEY_LEFT; break;
        case Qt::Key_Right: code = UI_KEY_RIGHT; break;
        case Qt::Key_Home: code = UI_KEY_HOME; break;
        case Qt::Key_End: code = UI_KEY_END; break;
        case Qt::Key_PageUp: code = UI_KEY_PAGE_UP; break;
        case Qt::Key_PageDown: code = UI_KEY_PAGE_DOWN; break;
        case Qt::Key_Insert: code = UI_KEY_INSERT; break;
        default:
            // F1 to F12 are consecutive in both numberings, so F5 becomes UI_KEY_F1 + 4 =
            // 0x00010105. Printable keys below 0x10000 keep their character code and cannot
            // collide with the UI_KEY_ values, which start above that.
            if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
                code = UI_KEY_F1 + (key - Qt::Key_F1);
            else if (key >= 0x20 && key < 0x10000)
                code = key;
            break;
        }
        if (code == 0)
            return 0;
        Qt::KeyboardModifiers m = k->modifiers();
        if (m & Qt::ShiftModifier)
            code |= UI_KEY_MOD_SHIFT;
        if (m & Qt::ControlModifier)
            code |= UI_KEY_MOD_CTRL;
        if (m & Qt::AltModifier)
            code |= UI_KEY_MOD_ALT;
        return code;
    }

private:
    int panel, control;
};

// Returns the widget that really receives the mouse. Scrolling widgets such as the text box take
// it on their inner viewport, so a filter on the outer widget alone would miss the clicks. Null
// for a control without a widget.
QWidget *eventTarget(Control *c)
{
    if (!c->widget)
        return nullptr;
    if (QAbstractScrollArea *area = qobject_cast<QAbstractScrollArea *>(c->widget.data()))
        return area->viewport();
    return c->widget;
}

// Converts a point of the source widget to the panel's client area. For a button at (100, 50), a
// click at (3, 4) inside it becomes (103, 54).
QPoint toPanelPoint(const Control *c, QWidget *source, const QPoint &point)
{
    Panel *p = findPanel(c->panel);
    if (!p || !p->client || !source)
        return point;
    // mapTo requires the target to be the widget itself or one of its ancestors; for a source
    // outside the client area the point is returned unchanged.
    if (source == p->client || p->client->isAncestorOf(source))
        return source->mapTo(p->client, point);
    return point;
}

// ------------------------------------------------------------------ labels

static QLabel *labelOf(Control *c)
{
    return c->label.data();
}

// Positions a label that was never placed explicitly; once labelPlaced is set this does nothing.
// Called again whenever geometry or label text changes, since the size comes from the text.
static void placeLabel(Control *c)
{
    QLabel *label = labelOf(c);
    if (!label || c->labelPlaced)
        return;
    QSize hint = label->sizeHint();
    int h = std::max(hint.height(), 12);
    if (labelBeside(c->kind)) {
        // Four pixels to the right and centred in height: a control at left 10, 80 wide and 30
        // high with a 16-pixel label puts it at x = 94, 7 pixels below the control's top.
        label->setGeometry(c->left + c->width + 4, c->top + (c->height - h) / 2, std::max(hint.width(), 10), h);
    } else {
        // Above the control with one pixel between: for top 100 and a 16-pixel label, y is 83. The
        // label is at least as wide as the control, and wider when the text needs it.
        label->setGeometry(c->left, c->top - h - 1, std::max(hint.width(), c->width), h);
    }
}

// A label shows only when it has text, its own visible mark is set and its control is not hidden.
// Must be called after a change to any of the three.
static void updateLabelVisibility(Control *c)
{
    QLabel *label = labelOf(c);
    if (!label)
        return;
    // isHidden is asked instead of isVisible: isVisible is also false while the panel has not been
    // shown yet, which would hide the labels of every panel during loading.
    bool wanted = !label->text().isEmpty() && label->property("orvLabelVisible").toBool() &&
                  (!c->widget || !c->widget->isHidden());
    label->setVisible(wanted);
}

// Brings widget, picture and label in line with the geometry stored in the Control. Callers store
// left, top, width and height first. A timer has neither widget nor label, so nothing happens for
// it.
void applyGeometry(Control *c)
{
    if (c->widget)
        c->widget->setGeometry(c->left, c->top, std::max(0, c->width), std::max(0, c->height));
    if (c->kind == UI_CTRL_PICTURE && c->widget) {
        QLabel *pic = static_cast<QLabel *>(c->widget.data());
        // Scales from the unscaled image kept in the property, not from the one on show; otherwise
        // each resize would lose more detail, and a picture made small could not grow sharp again.
        QPixmap original = pic->property("orvPixmap").value<QPixmap>();
        if (!original.isNull() && c->width > 0 && c->height > 0)
            pic->setPixmap(original.scaled(c->width, c->height, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    placeLabel(c);
}

// Stores a new geometry and applies it. An explicitly placed label travels along by the same
// distance: moving left from 10 to 25 shifts it by 15 and keeps its offset to the control. A label
// without explicit placement is positioned afresh by placeLabel, and a change of size alone moves
// no placed label.
static void moveControl(Control *c, int left, int top, int width, int height)
{
    int dx = left - c->left, dy = top - c->top;
    c->left = left;
    c->top = top;
    c->width = width;
    c->height = height;
    if (c->labelPlaced && c->label && (dx || dy))
        c->label->move(c->label->pos() + QPoint(dx, dy));
    applyGeometry(c);
}

// ------------------------------------------------------------------ style

static QString cssColor(int rgb)
{
    if (rgb == UI_COLOR_TRANSPARENT)
        return QStringLiteral("transparent");
    return QString::asprintf("#%06x", rgb & 0xFFFFFF);
}

// Qt re-polishes a widget on every style sheet it is given, the same one
// included, which is costly for what callers set on each STATUS: a sheet
// goes to the widget only when it differs from the one it has.
static void setSheet(QWidget *w, const QString &sheet)
{
    if (w->styleSheet() != sheet)
        w->setStyleSheet(sheet);
}

// Builds the style sheets of label and widget from the stored colours. A negative colour means not
// set and adds no rule, so the widget keeps the look of its style there.
void applyStyle(Control *c)
{
    if (c->label) {
        QString css;
        if (c->labelColor >= 0)
            css += QStringLiteral("color:%1;").arg(cssColor(c->labelColor));
        if (c->labelBgColor >= 0)
            css += QStringLiteral("background-color:%1;").arg(cssColor(c->labelBgColor));
        setSheet(c->label, css.isEmpty() ? QString() : QStringLiteral("QLabel{%1}").arg(css));
    }
    if (!c->widget)
        return;
    // The rule names the widget class so that it does not spread to child widgets of other
    // classes; a sheet without a selector would reach them as well.
    QString selector;
    switch (c->kind) {
    case UI_CTRL_TEXT_BOX: selector = QStringLiteral("QPlainTextEdit"); break;
    case UI_CTRL_STRING: selector = QStringLiteral("QLineEdit"); break;
    case UI_CTRL_TEXT_MSG: selector = QStringLiteral("QLabel"); break;
    case UI_CTRL_NUMERIC:
    case UI_CTRL_NUMERIC_INDICATOR: selector = QStringLiteral("QAbstractSpinBox"); break;
    case UI_CTRL_RING: selector = QStringLiteral("QComboBox"); break;
    case UI_CTRL_COMMAND_BUTTON:
    case UI_CTRL_TOGGLE_BUTTON: selector = QStringLiteral("QPushButton"); break;
    case UI_CTRL_CHECK_BOX: selector = QStringLiteral("QCheckBox"); break;
    case UI_CTRL_RADIO_BUTTON: selector = QStringLiteral("QRadioButton"); break;
    case UI_CTRL_FRAME: selector = QStringLiteral("QFrame"); break;
    case UI_CTRL_PICTURE: selector = QStringLiteral("QLabel"); break;
    default: return;  // LEDs paint themselves; graphs and tables have their own attributes
    }
    QString css;
    if (c->textColor >= 0)
        css += QStringLiteral("color:%1;").arg(cssColor(c->textColor));
    int bg = c->kind == UI_CTRL_COMMAND_BUTTON || c->kind == UI_CTRL_TOGGLE_BUTTON ? c->buttonColor
             : (c->kind == UI_CTRL_FRAME || c->kind == UI_CTRL_PICTURE)           ? c->bgColor
                                                                                   : c->textBgColor;
    if (bg >= 0)
        css += QStringLiteral("background-color:%1;").arg(cssColor(bg));
    // A frame gets its border rule in any case, grey when no colour was set; the other kinds get
    // one only for a colour of their own.
    if (c->kind == UI_CTRL_FRAME)
        css += QStringLiteral("border:1px solid %1;").arg(cssColor(c->frameColor >= 0 ? c->frameColor : 0x808080));
    else if (c->frameColor >= 0)
        css += QStringLiteral("border:1px solid %1;").arg(cssColor(c->frameColor));
    if (css.isEmpty()) {
        setSheet(c->widget, QString());
        return;
    }
    QString sheet = QStringLiteral("%1{%2}").arg(selector, css);
    // A text colour set by a sheet would also hold while the control is disabled, and dimming
    // would no longer show in the text; this extra rule brings the grey back.
    if (c->textColor >= 0)
        sheet += QStringLiteral("%1:disabled{color:#808080;}").arg(selector);
    setSheet(c->widget, sheet);
}

// ------------------------------------------------------------------ values

static void showBinary(Control *c)
{
    // settingValue marks the change as the code's, and the signal handlers return early while it
    // is set.
    c->settingValue = true;
    // Buttons of the checkable kinds take the state directly; an LED is no button and only needs a
    // repaint, as it reads intValue when it paints.
    if (QAbstractButton *b = qobject_cast<QAbstractButton *>(c->widget.data()))
        b->setChecked(c->intValue != 0);
    else if (c->widget)
        c->widget->update();
    c->settingValue = false;
}

// Selects the list entry whose value equals intValue. When there is none, findData gives -1 and
// the ring shows no entry, while intValue stays as it is. With duplicate values the first match is
// shown.
static void showRing(Control *c)
{
    QComboBox *box = qobject_cast<QComboBox *>(c->widget.data());
    if (!box)
        return;
    c->settingValue = true;
    box->setCurrentIndex(box->findData(c->intValue));
    c->settingValue = false;
}

static void showProgress(Control *c)
{
    QProgressBar *bar = qobject_cast<QProgressBar *>(c->widget.data());
    if (!bar)
        return;
    double span = c->maxValue - c->minValue;
    double fraction = span > 0 ? (c->numValue - c->minValue) / span : 0.0;
    // Written as a negated comparison so that NaN, for which every comparison is false, ends up as
    // 0 too.
    if (!(fraction >= 0.0))
        fraction = 0.0;
    if (fraction > 1.0)
        fraction = 1.0;
    bar->setValue((int)std::lround(fraction * kProgressSteps));
}

// Does nothing for other kinds, since the cast then gives null; callers need not check the kind
// first.
static void showNumeric(Control *c)
{
    if (NumericBox *box = dynamic_cast<NumericBox *>(c->widget.data()))
        box->showValue();
}

// Sets the value of a control that has a number, without sending an event. Numerics round for the
// int type and then clamp. For on/off kinds and rings the value is rounded and passed to
// setValueInt, which sends only the other kinds back here, so the two cannot call each other
// endlessly.
int setValueDouble(Control *c, double v)
{
    if (isNumeric(c->kind)) {
        if (!std::isfinite(v))
            return UI_ERR_INVALID_VALUE;
        if (c->dataType == UI_DATA_INT)
            v = std::round(v);
        c->numValue = clampValue(c, v);
        showNumeric(c);
        return UI_OK;
    }
    if (c->kind == UI_CTRL_PROGRESS_BAR) {
        if (!std::isfinite(v))
            return UI_ERR_INVALID_VALUE;
        // Stored without clamping; showProgress limits only the picture. A value beyond the
        // maximum reads back unchanged and shows in its right place once the limits are widened.
        c->numValue = v;
        showProgress(c);
        return UI_OK;
    }
    if (isBinary(c->kind) || c->kind == UI_CTRL_RING)
        return setValueInt(c, (int)std::lround(v));
    return UI_ERR_WRONG_KIND;
}

// Any non-zero value counts as on and is stored as 1. A ring stores v even when its list does not
// offer it.
int setValueInt(Control *c, int v)
{
    if (isBinary(c->kind)) {
        int on = v != 0 ? 1 : 0;
        // An LED paints from its state alone: the same value shows nothing new.
        if (c->kind == UI_CTRL_LED && c->intValue == on)
            return UI_OK;
        c->intValue = on;
        showBinary(c);
        return UI_OK;
    }
    if (c->kind == UI_CTRL_RING) {
        c->intValue = v;
        showRing(c);
        return UI_OK;
    }
    if (isNumeric(c->kind) || c->kind == UI_CTRL_PROGRESS_BAR)
        return setValueDouble(c, (double)v);
    return UI_ERR_WRONG_KIND;
}

// Cuts the text to maxEntryLength bytes of UTF-8; 0 means no limit. Characters go from the end
// until it fits, because bytes and characters differ: with a limit of 3, a text of two letters and
// an accented one takes 4 bytes and is cut to the two letters.
static void limitEntry(Control *c)
{
    if (c->maxEntryLength <= 0)
        return;
    // Writing the shortened text makes a text box report a change again; without the mark its
    // handler would come back here and send a second event.
    c->settingValue = true;
    if (QLineEdit *edit = qobject_cast<QLineEdit *>(c->widget.data())) {
        QString t = edit->text();
        if (utf8Length(t) > c->maxEntryLength) {
            while (!t.isEmpty() && utf8Length(t) > c->maxEntryLength)
                t.chop(1);
            edit->setText(t);
        }
    } else if (QPlainTextEdit *box = qobject_cast<QPlainTextEdit *>(c->widget.data())) {
        QString t = box->toPlainText();
        if (utf8Length(t) > c->maxEntryLength) {
            while (!t.isEmpty() && utf8Length(t) > c->maxEntryLength)
                t.chop(1);
            box->setPlainText(t);
            // setPlainText puts the cursor at the start, where the operator's next character would
            // land before the text.
            box->moveCursor(QTextCursor::End);
        }
    }
    c->settingValue = false;
}

// Sets the text of a text kind without an event. Note the difference between kinds: a string and a
// text message are replaced, a text box gets the text added at its end; resetText is the way to
// replace the contents of a box.
int setValueString(Control *c, const char *value)
{
    if (!c->widget)
        return UI_ERR_WRONG_KIND;
    c->settingValue = true;
    int result = UI_OK;
    switch (c->kind) {
    case UI_CTRL_STRING:
        // A one-line field cannot show line breaks, so they become spaces.
        static_cast<QLineEdit *>(c->widget.data())->setText(toQStringLines(value).replace(QChar('\n'), QChar(' ')));
        break;
    case UI_CTRL_TEXT_MSG:
        static_cast<QLabel *>(c->widget.data())->setText(toQStringLines(value));
        break;
    case UI_CTRL_TEXT_BOX: {
        QPlainTextEdit *box = static_cast<QPlainTextEdit *>(c->widget.data());
        // Inserted through a cursor of its own, not the visible one, so text the operator has
        // selected is not overwritten by the addition.
        QTextCursor cursor(box->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(toQStringLines(value));
        // Scrolls to the bottom after the insertion, when the scroll range already includes the
        // new lines, so the latest text is in view.
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
        break;
    }
    default:
        result = UI_ERR_WRONG_KIND;
        break;
    }
    c->settingValue = false;
    return result;
}

// Replaces the whole text. Only the text box needs code here, because setValueString appends to
// it; the one-line kinds are replaced by setValueString anyway.
static int resetText(Control *c, const char *text)
{
    if (!c->widget)
        return UI_ERR_WRONG_KIND;
    if (c->kind == UI_CTRL_TEXT_BOX) {
        c->settingValue = true;
        static_cast<QPlainTextEdit *>(c->widget.data())->setPlainText(toQStringLines(text));
        c->settingValue = false;
        return UI_OK;
    }
    if (c->kind == UI_CTRL_STRING || c->kind == UI_CTRL_TEXT_MSG)
        return setValueString(c, text);
    return UI_ERR_WRONG_KIND;
}

// Reads the text from the widget, which is its only store: the Control record has no copy. The
// casts rely on the kind, so callers check hasText or accept the empty string other kinds give.
static QString textOf(Control *c)
{
    switch (c->kind) {
    case UI_CTRL_STRING: return static_cast<QLineEdit *>(c->widget.data())->text();
    case UI_CTRL_TEXT_MSG: return static_cast<QLabel *>(c->widget.data())->text();
    case UI_CTRL_TEXT_BOX: return static_cast<QPlainTextEdit *>(c->widget.data())->toPlainText();
    default: return QString();
    }
}

static int getValueInt(Control *c, int *v)
{
    if (isBinary(c->kind) || c->kind == UI_CTRL_RING) {
        *v = c->intValue;
        return UI_OK;
    }
    if (isNumeric(c->kind) || c->kind == UI_CTRL_PROGRESS_BAR) {
        double d = std::round(c->numValue);
        // Checked before the cast, because converting a double outside the int range is undefined
        // in C++. A numeric holding 3e9 therefore gives UI_ERR_INVALID_VALUE here and can still be
        // read as a double.
        if (d > 2147483647.0 || d < -2147483648.0)
            return UI_ERR_INVALID_VALUE;
        *v = (int)d;
        return UI_OK;
    }
    return UI_ERR_WRONG_KIND;
}

static int getValueDouble(Control *c, double *v)
{
    if (isNumeric(c->kind) || c->kind == UI_CTRL_PROGRESS_BAR) {
        *v = c->numValue;
        return UI_OK;
    }
    if (isBinary(c->kind) || c->kind == UI_CTRL_RING) {
        *v = (double)c->intValue;
        return UI_OK;
    }
    return UI_ERR_WRONG_KIND;
}

// ------------------------------------------------------------------ attributes

static void applyMode(Control *c)
{
    bool indicator = c->mode == UI_CTRL_MODE_INDICATOR;
    if (QLineEdit *e = qobject_cast<QLineEdit *>(c->widget.data()))
        e->setReadOnly(indicator);
    else if (QPlainTextEdit *t = qobject_cast<QPlainTextEdit *>(c->widget.data()))
        t->setReadOnly(indicator);
    else if (QAbstractSpinBox *s = qobject_cast<QAbstractSpinBox *>(c->widget.data())) {
        s->setReadOnly(indicator);
        s->setButtonSymbols(indicator ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    } else if (c->widget && (c->kind == UI_CTRL_CHECK_BOX || c->kind == UI_CTRL_TOGGLE_BUTTON ||
                             c->kind == UI_CTRL_RADIO_BUTTON || c->kind == UI_CTRL_RING ||
                             c->kind == UI_CTRL_COMMAND_BUTTON)) {
        // Buttons, check boxes and rings have no read-only state in Qt. Disabling them would grey
        // them, so the mouse is let through instead and the keyboard focus refused, and they look
        // the same while taking no input.
        c->widget->setAttribute(Qt::WA_TransparentForMouseEvents, indicator);
        c->widget->setFocusPolicy(indicator ? Qt::NoFocus : Qt::StrongFocus);
    }
}

// Applies c->dimmed. A graph has its own routine, an LED is repainted in its faded look and other
// widgets are disabled through Qt, which greys them. The label follows in each case.
static void applyDimmed(Control *c)
{
    if (c->kind == UI_CTRL_GRAPH) {
        setGraphEnabled(c, !c->dimmed);
    } else if (c->kind == UI_CTRL_LED) {
        if (c->widget)
            c->widget->update();
    } else if (c->widget) {
        c->widget->setEnabled(!c->dimmed);
    }
    if (c->label)
        c->label->setEnabled(!c->dimmed);
}

static void startOrStopTimer(Control *c)
{
    if (!c->timer)
        return;
    // Seconds become whole milliseconds, at least 1: 0.25 gives 250, and 0.0002 gives 1. An
    // interval of 0 would make Qt fire on every pass of the event loop.
    c->timer->setInterval((int)std::max(1.0, std::round(c->interval * 1000.0)));
    if (c->enabled) {
        // A timer that already runs is not started again.
        if (!c->timer->isActive())
            c->timer->start();
    } else {
        c->timer->stop();
    }
}

// Sets an attribute given as a double. Int attributes are accepted too and rounded. setCtrlInt
// sends only double attributes and numeric values back here, and the default branch forwards only
// those of type 'i', so a call never goes round in a circle.
int setCtrlDouble(Control *c, int attribute, double value)
{
    switch (attribute) {
    case UI_ATTR_MIN_VALUE:
    case UI_ATTR_MAX_VALUE:
        if (!isNumeric(c->kind) && c->kind != UI_CTRL_PROGRESS_BAR)
            return UI_ERR_INVALID_ATTRIBUTE;
        if (!std::isfinite(value))
            return UI_ERR_INVALID_VALUE;
        if (attribute == UI_ATTR_MIN_VALUE)
            c->minValue = value;
        else
            c->maxValue = value;
        if (isNumeric(c->kind)) {
            // A new limit takes effect on the stored value at once: with 8 stored, a maximum of 5
            // leaves 5, and raising the maximum later does not bring the 8 back. A progress bar
            // keeps its value and is only redrawn.
            c->numValue = clampValue(c, c->numValue);
            showNumeric(c);
        } else {
            showProgress(c);
        }
        return UI_OK;
    case UI_ATTR_INCR_VALUE:
        if (!isNumeric(c->kind))
            return UI_ERR_INVALID_ATTRIBUTE;
        if (!std::isfinite(value))
            return UI_ERR_INVALID_VALUE;
        c->incrValue = value;
        return UI_OK;
    case UI_ATTR_INTERVAL:
        if (c->kind != UI_CTRL_TIMER)
            return UI_ERR_INVALID_ATTRIBUTE;
        // Written as a negation so that NaN is refused together with zero and negative intervals.
        if (!(value > 0.0) || !std::isfinite(value))
            return UI_ERR_INVALID_VALUE;
        c->interval = value;
        if (c->timer) {
            // The state is read before the change; a running timer begins a full new interval, a
            // stopped one stays stopped.
            bool running = c->timer->isActive();
            c->timer->setInterval((int)std::max(1.0, std::round(value * 1000.0)));
            if (running)
                c->timer->start();
        }
        return UI_OK;
    case UI_ATTR_CTRL_VALUE:
        return setValueDouble(c, value);
    default:
        if (attributeType(attribute) == 'i')
            return setCtrlInt(c, attribute, (int)std::lround(value));
        return UI_ERR_INVALID_ATTRIBUTE;
    }
}

// The one place that says which colours a kind has; setCtrlInt and getCtrlInt both ask it, so an
// attribute that can be set can also be read. The colours of graphs and tables are handled before
// this is reached, except those of their labels.
static bool colourAttributeApplies(const Control *c, int attribute)
{
    switch (attribute) {
    case UI_ATTR_ON_COLOR:
    case UI_ATTR_OFF_COLOR:
        return c->kind == UI_CTRL_LED;
    case UI_ATTR_LABEL_COLOR:
    case UI_ATTR_LABEL_BGCOLOR:
        return c->label != nullptr;
    case UI_ATTR_CMD_BUTTON_COLOR:
        return c->kind == UI_CTRL_COMMAND_BUTTON || c->kind == UI_CTRL_TOGGLE_BUTTON;
    case UI_ATTR_FRAME_COLOR:
        return c->kind == UI_CTRL_FRAME || c->kind == UI_CTRL_TEXT_BOX || c->kind == UI_CTRL_STRING ||
               c->kind == UI_CTRL_TEXT_MSG || isNumeric(c->kind);
    case UI_ATTR_TEXT_COLOR:
    case UI_ATTR_TEXT_BGCOLOR:
        return c->kind != UI_CTRL_TIMER && c->kind != UI_CTRL_LED && c->kind != UI_CTRL_GRAPH &&
               c->kind != UI_CTRL_PROGRESS_BAR && c->kind != UI_CTRL_PICTURE && c->kind != UI_CTRL_FRAME;
    case UI_ATTR_BGCOLOR:
        return c->kind == UI_CTRL_FRAME || c->kind == UI_CTRL_PICTURE;
    default:
        return false;
    }
}

// Sets an int attribute: checks that it applies to the kind, checks the value, stores it in the
// Control and then refreshes the widget. A refused call changes nothing.
int setCtrlInt(Control *c, int attribute, int value)
{
    // The test is a range over the attribute numbers, so the graph attributes from
    // UI_ATTR_PLOT_BGCOLOR to UI_ATTR_PLOT_AREA_MARGIN must stay together in the enumeration.
    if (c->kind == UI_CTRL_GRAPH && ((attribute >= UI_ATTR_PLOT_BGCOLOR && attribute <= UI_ATTR_PLOT_AREA_MARGIN) ||
                                     attribute == UI_ATTR_BGCOLOR))
        return setGraphInt(c, attribute, value);
    // Must come before the switch: a table shares the text and background colours with other
    // kinds, but keeps them itself.
    if (c->kind == UI_CTRL_TABLE &&
        (attribute == UI_ATTR_ROW_LABELS_VISIBLE || attribute == UI_ATTR_COLUMN_LABELS_VISIBLE ||
         attribute == UI_ATTR_TEXT_COLOR || attribute == UI_ATTR_TEXT_BGCOLOR || attribute == UI_ATTR_BGCOLOR ||
         attribute == UI_ATTR_TEXT_PIXEL_SIZE || attribute == UI_ATTR_ROW_HEIGHT))
        return setTableInt(c, attribute, value);

    switch (attribute) {
    case UI_ATTR_LEFT:
        if (c->kind == UI_CTRL_TIMER)
            return UI_ERR_INVALID_ATTRIBUTE;
        moveControl(c, value, c->top, c->width, c->height);
        return UI_OK;
    case UI_ATTR_TOP:
        if (c->kind == UI_CTRL_TIMER)
            return UI_ERR_INVALID_ATTRIBUTE;
        moveControl(c, c->left, value, c->width, c->height);
        return UI_OK;
    case UI_ATTR_WIDTH:
    case UI_ATTR_HEIGHT:
        if (c->kind == UI_CTRL_TIMER)
            return UI_ERR_INVALID_ATTRIBUTE;
        // Sizes must not be negative; positions may be, for a control partly outside the panel.
        if (value < 0)
            return UI_ERR_INVALID_VALUE;
        if (attribute == UI_ATTR_WIDTH)
            moveControl(c, c->left, c->top, value, c->height);
        else
            moveControl(c, c->left, c->top, c->width, value);
        return UI_OK;
    case UI_ATTR_VISIBLE:
        if (!c->widget)
            return UI_ERR_INVALID_ATTRIBUTE;
        // The widget first: updateLabelVisibility asks it whether it is hidden, so that the label
        // disappears and returns together with its control.
        c->widget->setVisible(value != 0);
        updateLabelVisibility(c);
        return UI_OK;
    case UI_ATTR_DIMMED:
        // An LED paints from its state alone: the same state shows nothing new.
        if (c->kind == UI_CTRL_LED && c->dimmed == (value != 0))
            return UI_OK;
        c->dimmed = value != 0;
        applyDimmed(c);
        return UI_OK;
    case UI_ATTR_CTRL_MODE:
        if (value != UI_CTRL_MODE_HOT && value != UI_CTRL_MODE_INDICATOR)
            return UI_ERR_INVALID_VALUE;
        c->mode = value;
        applyMode(c);
        return UI_OK;
    case UI_ATTR_CTRL_VALUE:
        return setValueInt(c, value);
    case UI_ATTR_MAX_ENTRY_LENGTH:
        if (c->kind != UI_CTRL_STRING && c->kind != UI_CTRL_TEXT_BOX)
            return UI_ERR_INVALID_ATTRIBUTE;
        if (value < 0)
            return UI_ERR_INVALID_VALUE;
        c->maxEntryLength = value;
        // Text that is already in the field is cut to the new limit at once, not only at the next
        // key press.
        limitEntry(c);
        return UI_OK;
    case UI_ATTR_LABEL_LEFT:
    case UI_ATTR_LABEL_TOP:
    case UI_ATTR_LABEL_WIDTH:
    case UI_ATTR_LABEL_HEIGHT: {
        QLabel *label = labelOf(c);
        if (!label)
            return UI_ERR_INVALID_ATTRIBUTE;
        QRect r = label->geometry();
        // The move functions keep the size and the set functions keep the left and top edges, so
        // the four attributes can be given in any order.
        if (attribute == UI_ATTR_LABEL_LEFT)
            r.moveLeft(value);
        else if (attribute == UI_ATTR_LABEL_TOP)
            r.moveTop(value);
        else if (attribute == UI_ATTR_LABEL_WIDTH)
            r.setWidth(std::max(0, value));
        else
            r.setHeight(std::max(0, value));
        // From here on automatic placement is off for this label: a longer text no longer widens
        // it, and moveControl shifts it along with the control.
        c->labelPlaced = true;
        label->setGeometry(r);
        return UI_OK;
    }
    case UI_ATTR_LABEL_VISIBLE:
        if (!c->label)
            return UI_ERR_INVALID_ATTRIBUTE;
        // The wish is kept in a property apart from the widget's real state. A label without text
        // stays hidden although it is marked visible, and appears as soon as it gets a text.
        c->label->setProperty("orvLabelVisible", value != 0);
        updateLabelVisibility(c);
        return UI_OK;
    case UI_ATTR_TEXT_COLOR:
    case UI_ATTR_TEXT_BGCOLOR:
    case UI_ATTR_FRAME_COLOR:
    case UI_ATTR_LABEL_COLOR:
    case UI_ATTR_LABEL_BGCOLOR:
    case UI_ATTR_ON_COLOR:
    case UI_ATTR_OFF_COLOR:
    case UI_ATTR_CMD_BUTTON_COLOR:
    case UI_ATTR_BGCOLOR:
        if (!colourAttributeApplies(c, attribute))
            return UI_ERR_INVALID_ATTRIBUTE;
        // The transparent value lies just above the colour range, so it needs an exception of its
        // own.
        if ((value < 0 || value > 0xFFFFFF) && value != UI_COLOR_TRANSPARENT)
            return UI_ERR_INVALID_VALUE;
        {
            // Picks the field once, so that the comparison and the store below serve all the
            // colours alike.
            int *colour = nullptr;
            switch (attribute) {
            case UI_ATTR_TEXT_COLOR: colour = &c->textColor; break;
            case UI_ATTR_TEXT_BGCOLOR: colour = &c->textBgColor; break;
            case UI_ATTR_FRAME_COLOR: colour = &c->frameColor; break;
            case UI_ATTR_LABEL_COLOR: colour = &c->labelColor; break;
            case UI_ATTR_LABEL_BGCOLOR: colour = &c->labelBgColor; break;
            case UI_ATTR_ON_COLOR: colour = &c->onColor; break;
            case UI_ATTR_OFF_COLOR: colour = &c->offColor; break;
            case UI_ATTR_CMD_BUTTON_COLOR: colour = &c->buttonColor; break;
            default: colour = &c->bgColor; break;
            }
            // The same colour again changes nothing that is shown.
            if (*colour == value)
                return UI_OK;
            *colour = value;
        }
        // The LED's own colours are not part of any style sheet; it needs a repaint. applyStyle
        // after it still matters for the LED's label.
        if (c->kind == UI_CTRL_LED && c->widget)
            c->widget->update();
        applyStyle(c);
        return UI_OK;
    case UI_ATTR_PRECISION:
        if (!isNumeric(c->kind))
            return UI_ERR_INVALID_ATTRIBUTE;
        // The same limits as in showValue; 15 decimals is about what a double can carry.
        if (value < 0 || value > 15)
            return UI_ERR_INVALID_VALUE;
        c->precision = value;
        showNumeric(c);
        return UI_OK;
    case UI_ATTR_DATA_TYPE:
        if (!isNumeric(c->kind))
            return UI_ERR_INVALID_ATTRIBUTE;
        if (value != UI_DATA_DOUBLE && value != UI_DATA_INT)
            return UI_ERR_INVALID_VALUE;
        c->dataType = value;
        if (value == UI_DATA_INT)
            c->numValue = std::round(c->numValue);
        showNumeric(c);
        return UI_OK;
    case UI_ATTR_ENABLED:
        if (c->kind != UI_CTRL_TIMER)
            return UI_ERR_INVALID_ATTRIBUTE;
        c->enabled = value != 0;
        startOrStopTimer(c);
        return UI_OK;
    case UI_ATTR_ENABLE_POPUP_MENU:
        c->popupMenuEnabled = value != 0;
        return UI_OK;
    case UI_ATTR_MIN_VALUE:
    case UI_ATTR_MAX_VALUE:
    case UI_ATTR_INCR_VALUE:
    case UI_ATTR_INTERVAL:
        // The int form of the double attributes: setCtrlDouble does the checks for both.
        return setCtrlDouble(c, attribute, (double)value);
    default:
        return UI_ERR_INVALID_ATTRIBUTE;
    }
}

// Sets a string attribute. Label text has two homes: buttons carry it themselves, the other kinds
// that have a label show it in the separate QLabel.
int setCtrlString(Control *c, int attribute, const char *value)
{
    if (c->kind == UI_CTRL_GRAPH && (attribute == UI_ATTR_XNAME || attribute == UI_ATTR_YNAME))
        return setGraphString(c, attribute, value);
    if (c->kind == UI_CTRL_TABLE && attribute == UI_ATTR_TEXT_FONT)
        return setTableString(c, attribute, value);
    switch (attribute) {
    case UI_ATTR_LABEL_TEXT: {
        QString text = toQString(value);
        // Tested first because a button has no QLabel; menuLabel prepares its text the same way as
        // in createControl.
        if (QPushButton *b = qobject_cast<QPushButton *>(c->widget.data())) {
            b->setText(menuLabel(value));
            return UI_OK;
        }
        QLabel *label = labelOf(c);
        if (!label)
            return UI_ERR_INVALID_ATTRIBUTE;
        // Double underscores are taken out of the text, as at creation, so they never show in a
        // plain label.
        label->setText(text.replace(QStringLiteral("__"), QString()));
        // The new text may need another width, and an empty one must hide the label, so both steps
        // follow a change of text.
        placeLabel(c);
        updateLabelVisibility(c);
        return UI_OK;
    }
    case UI_ATTR_TOOLTIP_TEXT:
        if (!c->widget)
            return UI_ERR_INVALID_ATTRIBUTE;
        c->widget->setToolTip(toQStringLines(value));
        return UI_OK;
    case UI_ATTR_PROGRESS_TEXT: {
        QProgressBar *bar = qobject_cast<QProgressBar *>(c->widget.data());
        if (!bar)
            return UI_ERR_INVALID_ATTRIBUTE;
        QString text = toQString(value);
        text.replace(QChar('%'), QStringLiteral("%%"));
        bar->setFormat(text);
        bar->setTextVisible(!text.isEmpty());
        return UI_OK;
    }
    case UI_ATTR_CTRL_VALUE:
        return setValueString(c, value);
    default:
        return UI_ERR_INVALID_ATTRIBUTE;
    }
}

// Reads an attribute as a double. Int attributes are fetched through getCtrlInt and converted;
// string attributes are refused. The output is written only on success in that branch.
int getCtrlDouble(Control *c, int attribute, double *value)
{
    switch (attribute) {
    case UI_ATTR_MIN_VALUE:
    case UI_ATTR_MAX_VALUE:
        if (!isNumeric(c->kind) && c->kind != UI_CTRL_PROGRESS_BAR)
            return UI_ERR_INVALID_ATTRIBUTE;
        *value = attribute == UI_ATTR_MIN_VALUE ? c->minValue : c->maxValue;
        return UI_OK;
    case UI_ATTR_INCR_VALUE:
        if (!isNumeric(c->kind))
            return UI_ERR_INVALID_ATTRIBUTE;
        *value = c->incrValue;
        return UI_OK;
    case UI_ATTR_INTERVAL:
        if (c->kind != UI_CTRL_TIMER)
            return UI_ERR_INVALID_ATTRIBUTE;
        *value = c->interval;
        return UI_OK;
    case UI_ATTR_CTRL_VALUE:
        return getValueDouble(c, value);
    default: {
        if (attributeType(attribute) != 'i')
            return UI_ERR_INVALID_ATTRIBUTE;
        int v = 0;
        int err = getCtrlInt(c, attribute, &v);
        if (err == UI_OK)
            *value = v;
        return err;
    }
    }
}

// Reads an int attribute, with the same split to graph and table code as setCtrlInt, so that both
// sides go to the same store.
int getCtrlInt(Control *c, int attribute, int *value)
{
    // Depends on the same unbroken run of attribute numbers as the test in setCtrlInt.
    if (c->kind == UI_CTRL_GRAPH && ((attribute >= UI_ATTR_PLOT_BGCOLOR && attribute <= UI_ATTR_PLOT_AREA_MARGIN) ||
                                     attribute == UI_ATTR_BGCOLOR))
        return getGraphInt(c, attribute, value);
    if (c->kind == UI_CTRL_TABLE &&
        (attribute == UI_ATTR_ROW_LABELS_VISIBLE || attribute == UI_ATTR_COLUMN_LABELS_VISIBLE ||
         attribute == UI_ATTR_TEXT_COLOR || attribute == UI_ATTR_TEXT_BGCOLOR || attribute == UI_ATTR_BGCOLOR ||
         attribute == UI_ATTR_TEXT_PIXEL_SIZE || attribute == UI_ATTR_ROW_HEIGHT))
        return getTableInt(c, attribute, value);
    switch (attribute) {
    case UI_ATTR_LEFT: *value = c->left; return c->kind == UI_CTRL_TIMER ? UI_ERR_INVALID_ATTRIBUTE : UI_OK;
    case UI_ATTR_TOP: *value = c->top; return c->kind == UI_CTRL_TIMER ? UI_ERR_INVALID_ATTRIBUTE : UI_OK;
    case UI_ATTR_WIDTH: *value = c->width; return c->kind == UI_CTRL_TIMER ? UI_ERR_INVALID_ATTRIBUTE : UI_OK;
    case UI_ATTR_HEIGHT: *value = c->height; return c->kind == UI_CTRL_TIMER ? UI_ERR_INVALID_ATTRIBUTE : UI_OK;
    case UI_ATTR_VISIBLE:
        if (!c->widget)
            return UI_ERR_INVALID_ATTRIBUTE;
        *value = c->widget->isHidden() ? 0 : 1;
        return UI_OK;
    case UI_ATTR_DIMMED: *value = c->dimmed ? 1 : 0; return UI_OK;
    case UI_ATTR_CTRL_MODE: *value = c->mode; return UI_OK;
    case UI_ATTR_CTRL_VALUE: return getValueInt(c, value);
    case UI_ATTR_MAX_ENTRY_LENGTH:
        if (c->kind != UI_CTRL_STRING && c->kind != UI_CTRL_TEXT_BOX)
            return UI_ERR_INVALID_ATTRIBUTE;
        *value = c->maxEntryLength;
        return UI_OK;
    case UI_ATTR_STRING_TEXT_LENGTH:
        // textOf gives an empty string for kinds without text, which would read as a length of 0;
        // the check turns that into an error.
        if (!hasText(c->kind))
            return UI_ERR_INVALID_ATTRIBUTE;
        *value = utf8Length(textOf(c));
        return UI_OK;
    case UI_ATTR_LABEL_LEFT:
    case UI_ATTR_LABEL_TOP:
    case UI_ATTR_LABEL_WIDTH:
    case UI_ATTR_LABEL_HEIGHT: {
        QLabel *label = labelOf(c);
        if (!label)
            return UI_ERR_INVALID_ATTRIBUTE;
        QRect r = label->geometry();
        *value = attribute == UI_ATTR_LABEL_LEFT  ? r.left()
                 : attribute == UI_ATTR_LABEL_TOP ? r.top()
                 : attribute == UI_ATTR_LABEL_WIDTH ? r.width()
                                                    : r.height();
        return UI_OK;
    }
    case UI_ATTR_LABEL_VISIBLE:
        if (!c->label)
            return UI_ERR_INVALID_ATTRIBUTE;
        *value = c->label->property("orvLabelVisible").toBool() ? 1 : 0;
        return UI_OK;
    case UI_ATTR_TEXT_COLOR:
    case UI_ATTR_TEXT_BGCOLOR:
    case UI_ATTR_FRAME_COLOR:
    case UI_ATTR_LABEL_COLOR:
    case UI_ATTR_LABEL_BGCOLOR:
    case UI_ATTR_ON_COLOR:
    case UI_ATTR_OFF_COLOR:
    case UI_ATTR_CMD_BUTTON_COLOR:
    case UI_ATTR_BGCOLOR: {
        if (!colourAttributeApplies(c, attribute))
            return UI_ERR_INVALID_ATTRIBUTE;
        int v = -1;
        switch (attribute) {
        case UI_ATTR_TEXT_COLOR: v = c->textColor; break;
        case UI_ATTR_TEXT_BGCOLOR: v = c->textBgColor; break;
        case UI_ATTR_FRAME_COLOR: v = c->frameColor; break;
        case UI_ATTR_LABEL_COLOR: v = c->labelColor; break;
        case UI_ATTR_LABEL_BGCOLOR: v = c->labelBgColor; break;
        case UI_ATTR_ON_COLOR: v = c->onColor; break;
        case UI_ATTR_OFF_COLOR: v = c->offColor; break;
        case UI_ATTR_CMD_BUTTON_COLOR: v = c->buttonColor; break;
        case UI_ATTR_BGCOLOR: v = c->bgColor; break;
        }
        // A negative field means no colour was ever set. The answer then comes from the palette of
        // the widget, or of the label for label colours, so the caller gets a real colour and
        // never -1.
        if (v < 0) {
            // Not set: the style's own colour.
            QWidget *w = (attribute == UI_ATTR_LABEL_COLOR || attribute == UI_ATTR_LABEL_BGCOLOR)
                             ? static_cast<QWidget *>(c->label.data())
                             : c->widget.data();
            QPalette::ColorRole role = (attribute == UI_ATTR_TEXT_COLOR || attribute == UI_ATTR_LABEL_COLOR)
                                           ? QPalette::WindowText
                                           : QPalette::Window;
            v = w ? fromQColor(w->palette().color(role)) : 0;
        }
        *value = v;
        return UI_OK;
    }
    case UI_ATTR_PRECISION:
        if (!isNumeric(c->kind))
            return UI_ERR_INVALID_ATTRIBUTE;
        *value = c->precision;
        return UI_OK;
    case UI_ATTR_DATA_TYPE:
        if (!isNumeric(c->kind))
            return UI_ERR_INVALID_ATTRIBUTE;
        *value = c->dataType;
        return UI_OK;
    case UI_ATTR_ENABLED:
        if (c->kind != UI_CTRL_TIMER)
            return UI_ERR_INVALID_ATTRIBUTE;
        *value = c->enabled ? 1 : 0;
        return UI_OK;
    case UI_ATTR_ENABLE_POPUP_MENU:
        *value = c->popupMenuEnabled ? 1 : 0;
        return UI_OK;
    default:
        return UI_ERR_INVALID_ATTRIBUTE;
    }
}

int getCtrlString(Control *c, int attribute, char *buffer, size_t bufferSize)
{
    if (c->kind == UI_CTRL_GRAPH && (attribute == UI_ATTR_XNAME || attribute == UI_ATTR_YNAME))
        return getGraphString(c, attribute, buffer, bufferSize);
    if (c->kind == UI_CTRL_TABLE && attribute == UI_ATTR_TEXT_FONT)
        return getTableString(c, attribute, buffer, bufferSize);
    switch (attribute) {
    case UI_ATTR_LABEL_TEXT:
        if (QPushButton *b = qobject_cast<QPushButton *>(c->widget.data())) {
            QString t = b->text();
            // Undoes Qt's button notation, where && is a real ampersand and a single & marks the
            // shortcut letter. The pairs are parked as a control character while single marks are
            // removed: A&&B &C becomes A&B C. Removing first would lose the real ampersand.
            t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
            t.remove(QChar('&'));
            t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
            return copyOut(t, buffer, bufferSize);
        }
        if (!c->label)
            return UI_ERR_INVALID_ATTRIBUTE;
        return copyOut(c->label->text(), buffer, bufferSize);
    case UI_ATTR_TOOLTIP_TEXT:
        if (!c->widget)
            return UI_ERR_INVALID_ATTRIBUTE;
        return copyOut(c->widget->toolTip(), buffer, bufferSize);
    case UI_ATTR_PROGRESS_TEXT: {
        QProgressBar *bar = qobject_cast<QProgressBar *>(c->widget.data());
        if (!bar)
            return UI_ERR_INVALID_ATTRIBUTE;
        QString t = bar->format();
        t.replace(QStringLiteral("%%"), QStringLiteral("%"));
        // A hidden step text reads as empty. A new bar still has Qt's default format in it, which
        // must not be reported as if a caller had set it.
        return copyOut(bar->isTextVisible() ? t : QString(), buffer, bufferSize);
    }
    case UI_ATTR_CTRL_VALUE:
        if (!hasText(c->kind))
            return UI_ERR_WRONG_KIND;
        return copyOut(textOf(c), buffer, bufferSize);
    default:
        return UI_ERR_INVALID_ATTRIBUTE;
    }
}

// ------------------------------------------------------------------ creation

static void connectSignals(Control *c)
{
    // The handlers capture the ids and look the Control up when they run, so they hold no pointer
    // to a record that may be gone by then.
    int panel = c->panel, id = c->id;
    QWidget *w = c->widget;
    switch (c->kind) {
    case UI_CTRL_COMMAND_BUTTON:
        QObject::connect(static_cast<QPushButton *>(w), &QPushButton::clicked, w,
                         [panel, id]() { dispatchCtrl(panel, id, UI_EVENT_COMMIT, 0, 0); });
        break;
    case UI_CTRL_CHECK_BOX:
    case UI_CTRL_TOGGLE_BUTTON:
    case UI_CTRL_RADIO_BUTTON: {
        QAbstractButton *b = static_cast<QAbstractButton *>(w);
        // clicked comes from the operator or from click(), but not from setChecked, so values set
        // by code send no COMMIT. intValue is stored before the dispatch, and the callback reads
        // the new state.
        QObject::connect(b, &QAbstractButton::clicked, w, [panel, id, b](bool checked) {
            Control *ctl = findControl(panel, id);
            if (!ctl || ctl->settingValue)
                return;
            if (ctl->kind == UI_CTRL_RADIO_BUTTON && !checked) {
                // A radio button is set by a click, never cleared by one.
                ctl->settingValue = true;
                b->setChecked(true);
                ctl->settingValue = false;
                checked = true;
            }
            ctl->intValue = checked ? 1 : 0;
            dispatchCtrl(panel, id, UI_EVENT_COMMIT, 0, 0);
        });
        break;
    }
    case UI_CTRL_STRING: {
        QLineEdit *e = static_cast<QLineEdit *>(w);
        QObject::connect(e, &QLineEdit::textEdited, w, [panel, id]() {
            Control *ctl = findControl(panel, id);
            if (!ctl || ctl->settingValue)
                return;
            // Cut before the event goes out, so that a callback reading the value sees the text
            // within its limit.
            limitEntry(ctl);
            dispatchCtrl(panel, id, UI_EVENT_VALUE_CHANGED, 0, 0);
        });
        QObject::connect(e, &QLineEdit::editingFinished, w, [panel, id, e]() {
            Control *ctl = findControl(panel, id);
            // Qt reports the end of editing on Enter and again when the focus leaves. The modified
            // flag is set by typing and cleared below, so one change gives one COMMIT and leaving
            // an untouched field gives none.
            if (!ctl || !e->isModified())
                return;
            e->setModified(false);
            dispatchCtrl(panel, id, UI_EVENT_COMMIT, 0, 0);
        });
        break;
    }
    case UI_CTRL_TEXT_BOX: {
        QPlainTextEdit *t = static_cast<QPlainTextEdit *>(w);
        // Unlike the line edit's textEdited, textChanged also comes for changes made by code. The
        // settingValue check is what keeps setValueString and resetText from looking like typing.
        QObject::connect(t, &QPlainTextEdit::textChanged, w, [panel, id, t]() {
            Control *ctl = findControl(panel, id);
            if (!ctl || ctl->settingValue)
                return;
            limitEntry(ctl);
            // Remembered for the filter, which sends COMMIT when the box loses the focus.
            t->setProperty("orvDirty", true);
            dispatchCtrl(panel, id, UI_EVENT_VALUE_CHANGED, 0, 0);
        });
        break;
    }
    case UI_CTRL_RING: {
        QComboBox *box = static_cast<QComboBox *>(w);
        // activated is sent for the operator's choice only, also when the same entry is picked
        // again, so choosing the current entry still gives both events.
        QObject::connect(box, QOverload<int>::of(&QComboBox::activated), w, [panel, id, box](int index) {
            Control *ctl = findControl(panel, id);
            if (!ctl || ctl->settingValue || index < 0)
                return;
            ctl->intValue = box->itemData(index).toInt();
            dispatchCtrl(panel, id, UI_EVENT_VALUE_CHANGED, 0, 0);
            dispatchCtrl(panel, id, UI_EVENT_COMMIT, 0, 0);
        });
        break;
    }
    default:
        break;
    }
}

// Makes one control from its definition: the record, label and widget first, then the registration
// in the panel, then signals, geometry, ring items and initial attributes. The order matters,
// since most later steps find the control through the panel. Returns UI_OK even when single
// initial attributes are refused; those are only reported as debug text.
int createControl(Panel *p, const UIControlDef &def)
{
    // Ids are positive and unique within a panel; 0 is not available because UI_ResetTimer takes
    // it to mean all timers.
    if (def.id <= 0 || p->controls.count(def.id))
        return UI_ERR_INVALID_CONTROL;
    auto owned = std::make_unique<Control>();
    Control *c = owned.get();
    c->id = def.id;
    c->kind = def.kind;
    c->panel = p->handle;
    c->callback = def.callback;
    c->left = def.left;
    c->top = def.top;
    c->width = def.width;
    c->height = def.height;
    QWidget *parent = p->client;

    if (hasLabel(def.kind)) {
        c->label = new QLabel(parent);
        c->label->setTextFormat(Qt::PlainText);
        c->label->setProperty("orvLabelVisible", true);
        c->label->setText(toQString(def.label).replace(QStringLiteral("__"), QString()));
    }

    QString labelText = menuLabel(def.label);
    switch (def.kind) {
    case UI_CTRL_COMMAND_BUTTON:
        c->widget = new QPushButton(labelText, parent);
        break;
    case UI_CTRL_TOGGLE_BUTTON: {
        QPushButton *b = new QPushButton(labelText, parent);
        b->setCheckable(true);
        c->widget = b;
        break;
    }
    case UI_CTRL_FRAME: {
        QFrame *f = new QFrame(parent);
        f->setFrameShape(QFrame::Box);
        c->widget = f;
        break;
    }
    case UI_CTRL_LED:
        c->widget = new LedWidget(p->handle, def.id, parent);
        break;
    case UI_CTRL_TEXT_BOX: {
        QPlainTextEdit *t = new QPlainTextEdit(parent);
        t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        c->widget = t;
        break;
    }
    case UI_CTRL_STRING:
        c->widget = new QLineEdit(parent);
        break;
    case UI_CTRL_TEXT_MSG: {
        QLabel *l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);  // outside text is never markup
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        c->widget = l;
        break;
    }
    case UI_CTRL_NUMERIC:
    case UI_CTRL_NUMERIC_INDICATOR:
        c->widget = new NumericBox(p->handle, def.id, parent);
        if (def.kind == UI_CTRL_NUMERIC_INDICATOR)
            c->mode = UI_CTRL_MODE_INDICATOR;
        // So wide that a numeric without limits in its definition is in practice not clamped; the
        // attributes below can narrow it.
        c->minValue = -1.0e300;
        c->maxValue = 1.0e300;
        break;
    case UI_CTRL_RING:
        c->widget = new QComboBox(parent);
        break;
    case UI_CTRL_CHECK_BOX:
        c->widget = new QCheckBox(parent);
        break;
    case UI_CTRL_RADIO_BUTTON: {
        QRadioButton *r = new QRadioButton(parent);
        // Qt would otherwise clear the other radio buttons of the same parent by itself, and their
        // stored intValue would no longer match what they show.
        r->setAutoExclusive(false);
        c->widget = r;
        break;
    }
    case UI_CTRL_PROGRESS_BAR: {
        QProgressBar *bar = new QProgressBar(parent);
        bar->setRange(0, kProgressSteps);
        bar->setValue(0);
        bar->setTextVisible(false);
        c->widget = bar;
        break;
    }
    case UI_CTRL_PICTURE: {
        QLabel *pic = new QLabel(parent);
        pic->setAlignment(Qt::AlignCenter);
        c->widget = pic;
        break;
    }
    case UI_CTRL_TIMER: {
        // The timer belongs to the panel's window and is deleted with it. It is not started here
        // but after the attributes, which may set interval and enabled state.
        c->timer = new QTimer(p->window);
        int panel = p->handle, id = def.id;
        QObject::connect(c->timer, &QTimer::timeout, c->timer,
                         [panel, id]() { dispatchCtrl(panel, id, UI_EVENT_TIMER_TICK, 0, 0); });
        break;
    }
    case UI_CTRL_GRAPH:
        c->widget = createGraph(c, parent);
        break;
    case UI_CTRL_TABLE:
        c->widget = createTable(c, parent);
        break;
    default:
        // The label is already a child of the panel and would stay visible there without a
        // control, so it is removed before giving up.
        if (c->label)
            delete c->label.data();
        return UI_ERR_INVALID_ARGUMENT;
    }
    // From here findControl can find the control. showNumeric below needs that, because NumericBox
    // looks its record up by id. The pointer c stays valid, as moving the unique_ptr does not move
    // the object.
    p->controls[def.id] = std::move(owned);

    if (c->widget) {
        CtrlFilter *filter = new CtrlFilter(p->handle, def.id, c->widget);
        c->widget->installEventFilter(filter);
        QWidget *target = eventTarget(c);
        // One filter serves both the widget and its viewport; keys and focus come through the
        // first, the mouse through the second. The comparison avoids a second entry for plain
        // widgets.
        if (target && target != c->widget)
            target->installEventFilter(filter);
        // A frame goes below its siblings, or it would cover the controls it surrounds when it is
        // defined after them.
        if (def.kind == UI_CTRL_FRAME)
            c->widget->lower();
        connectSignals(c);
        applyMode(c);
        showNumeric(c);
    }
    applyGeometry(c);
    updateLabelVisibility(c);
    // Keeps the title on top where frame and label overlap.
    if (c->label && def.kind == UI_CTRL_FRAME)
        c->label->raise();

    if (def.kind == UI_CTRL_RING && def.items) {
        QComboBox *box = static_cast<QComboBox *>(c->widget.data());
        c->settingValue = true;
        for (int i = 0; i < def.itemCount; i++)
            box->addItem(toQString(def.items[i].label), def.items[i].value);
        c->settingValue = false;
        // A filled ring starts with the value of its first item. This comes before the attributes,
        // so that an initial value in the definition wins.
        if (def.itemCount > 0)
            c->intValue = def.items[0].value;
        showRing(c);
    }

    for (int i = 0; i < def.attrCount; i++) {
        const UIAttrInit &a = def.attrs[i];
        // The type decides which field of the entry is read. For the value attribute it depends on
        // the kind: a ring takes intValue, a string control takes text, a numeric takes
        // doubleValue.
        int type = a.attribute == UI_ATTR_CTRL_VALUE ? initialValueType(def.kind) : attributeType(a.attribute);
        int err;
        if (type == 's')
            err = setCtrlString(c, a.attribute, a.text ? a.text : "");
        else if (type == 'd')
            err = setCtrlDouble(c, a.attribute, a.doubleValue);
        else
            err = setCtrlInt(c, a.attribute, a.intValue);
        // A table entry that does not apply is a mistake in the panel file.
        if (err != UI_OK)
            UTIL_DebugPrintf("UI: panel \"%s\" control %d: initial attribute %d: %s\r\n",
                             p->def && p->def->title ? p->def->title : "", def.id, a.attribute, UI_GetErrorString(err));
    }
    if (c->timer)
        startOrStopTimer(c);
    return UI_OK;
}

// Stops the timer of a control that is being discarded, so that no further ticks are sent for it.
void discardControlExtras(Control *c)
{
    if (c->timer)
        c->timer->stop();
}

// ------------------------------------------------------------------ operator

int operatorClick(Control *c)
{
    QAbstractButton *b = qobject_cast<QAbstractButton *>(c->widget.data());
    if (!b)
        return UI_ERR_WRONG_KIND;
    if (c->dimmed || c->mode == UI_CTRL_MODE_INDICATOR)
        return UI_OK;
    b->click();
    return UI_OK;
}

// Sends COMMIT alone and leaves the value as it is.
int operatorCommit(Control *c)
{
    if (c->kind == UI_CTRL_TIMER)
        return UI_ERR_WRONG_KIND;
    dispatchCtrl(c->panel, c->id, UI_EVENT_COMMIT, 0, 0);
    return UI_OK;
}

// Enters text as the operator would, with the events typing gives. It replaces the whole content,
// in a text box too. Dimmed and indicator controls ignore it and answer UI_OK; kinds without text
// entry give UI_ERR_WRONG_KIND.
int operatorType(Control *c, const QString &text)
{
    int panel = c->panel, id = c->id;
    if (c->dimmed || c->mode == UI_CTRL_MODE_INDICATOR)
        return UI_OK;
    if (QLineEdit *e = qobject_cast<QLineEdit *>(c->widget.data())) {
        // setText does not send textEdited, so both events are sent by hand below. The modified
        // flag is cleared so that leaving the field does not commit the same text again.
        e->setText(text);
        limitEntry(c);
        e->setModified(false);
        dispatchCtrl(panel, id, UI_EVENT_VALUE_CHANGED, 0, 0);
        dispatchCtrl(panel, id, UI_EVENT_COMMIT, 0, 0);
        return UI_OK;
    }
    if (QPlainTextEdit *t = qobject_cast<QPlainTextEdit *>(c->widget.data())) {
        // One change per character, as the operator types them.
        c->settingValue = true;
        // Cleared under the mark, so the handler stays quiet and the emptying is reported by
        // exactly one VALUE_CHANGED.
        t->clear();
        c->settingValue = false;
        dispatchCtrl(panel, id, UI_EVENT_VALUE_CHANGED, 0, 0);
        for (QChar ch : text) {
            // Each event may run a callback that discards the panel; the control is looked up for
            // every character, and typing ends when it is gone.
            Control *again = findControl(panel, id);
            if (!again)
                return UI_OK;
            again->settingValue = true;
            t->moveCursor(QTextCursor::End);
            t->insertPlainText(QString(ch));
            again->settingValue = false;
            limitEntry(again);
            dispatchCtrl(panel, id, UI_EVENT_VALUE_CHANGED, 0, 0);
        }
        t->setProperty("orvDirty", false);
        dispatchCtrl(panel, id, UI_EVENT_COMMIT, 0, 0);
        return UI_OK;
    }
    if (NumericBox *box = dynamic_cast<NumericBox *>(c->widget.data())) {
        box->typeText(text);
        return UI_OK;
    }
    return UI_ERR_WRONG_KIND;
}

} // namespace uiimpl

using namespace uiimpl;

// ------------------------------------------------------------------ public API

int UI_SetCtrlValInt(int panel, int control, int value)
{
    // The first argument of onControl says whether to wait for the result. The setters pass false;
    // the getters pass true, because their lambdas write into the caller's variable.
    return onControl(false, panel, control, [=](Control *c) { return setValueInt(c, value); });
}

int UI_SetCtrlValDouble(int panel, int control, double value)
{
    return onControl(false, panel, control, [=](Control *c) { return setValueDouble(c, value); });
}

int UI_SetCtrlValString(int panel, int control, const char *value)
{
    if (!value)
        return UI_ERR_INVALID_ARGUMENT;
    // The lambda carries its own copy of the text: with no wait, the caller's buffer may already
    // be changed or gone when it runs.
    std::string text(value);
    return onControl(false, panel, control, [=](Control *c) { return setValueString(c, text.c_str()); });
}

int UI_GetCtrlValInt(int panel, int control, int *value)
{
    if (!value)
        return UI_ERR_INVALID_ARGUMENT;
    return onControl(true, panel, control, [=](Control *c) { return getValueInt(c, value); });
}

int UI_GetCtrlValDouble(int panel, int control, double *value)
{
    if (!value)
        return UI_ERR_INVALID_ARGUMENT;
    return onControl(true, panel, control, [=](Control *c) { return getValueDouble(c, value); });
}

int UI_GetCtrlValString(int panel, int control, char *buffer, size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return UI_ERR_INVALID_ARGUMENT;
    return onControl(true, panel, control, [=](Control *c) {
        // The cast is needed because a lambda with several returns must give the same type in
        // each, and the error codes are an enumeration while copyOut returns int.
        if (!hasText(c->kind))
            return (int)UI_ERR_WRONG_KIND;
        return copyOut(textOf(c), buffer, bufferSize);
    });
}

int UI_ResetTextBox(int panel, int control, const char *text)
{
    // A null text empties the control here, whereas UI_SetCtrlValString refuses null.
    std::string t(text ? text : "");
    return onControl(false, panel, control, [=](Control *c) { return resetText(c, t.c_str()); });
}

int UI_SetCtrlAttributeInt(int panel, int control, int attribute, int value)
{
    return onControl(false, panel, control, [=](Control *c) { return setCtrlInt(c, attribute, value); });
}

int UI_SetCtrlAttributeDouble(int panel, int control, int attribute, double value)
{
    return onControl(false, panel, control, [=](Control *c) { return setCtrlDouble(c, attribute, value); });
}

int UI_SetCtrlAttributeString(int panel, int control, int attribute, const char *value)
{
    if (!value)
        return UI_ERR_INVALID_ARGUMENT;
    std::string text(value);
    return onControl(false, panel, control,
                           [=](Control *c) { return setCtrlString(c, attribute, text.c_str()); });
}

int UI_GetCtrlAttributeInt(int panel, int control, int attribute, int *value)
{
    if (!value)
        return UI_ERR_INVALID_ARGUMENT;
    return onControl(true, panel, control, [=](Control *c) { return getCtrlInt(c, attribute, value); });
}

int UI_GetCtrlAttributeDouble(int panel, int control, int attribute, double *value)
{
    if (!value)
        return UI_ERR_INVALID_ARGUMENT;
    return onControl(true, panel, control, [=](Control *c) { return getCtrlDouble(c, attribute, value); });
}

int UI_GetCtrlAttributeString(int panel, int control, int attribute, char *buffer, size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return UI_ERR_INVALID_ARGUMENT;
    return onControl(true, panel, control,
                             [=](Control *c) { return getCtrlString(c, attribute, buffer, bufferSize); });
}

int UI_InstallCtrlCallback(int panel, int control, UICtrlCallbackPtr callback, void *callbackData)
{
    // Waits, unlike the attribute setters, so callback and data are exchanged together before the
    // caller goes on.
    return onControl(true, panel, control, [=](Control *c) {
        c->callback = callback;
        c->callbackData = callbackData;
        return (int)UI_OK;
    });
}

int UI_SetActiveCtrl(int panel, int control)
{
    return onControl(false, panel, control, [=](Control *c) {
        if (!c->widget)
            return (int)UI_ERR_WRONG_KIND;
        // When the focus really moves, the event filter reports it as UI_EVENT_GOT_FOCUS, just as
        // for a click by the operator.
        c->widget->setFocus(Qt::OtherFocusReason);
        return (int)UI_OK;
    });
}

// Runs f(control, its list) for a ring; other kinds give UI_ERR_WRONG_KIND.
template <typename F>
static int onRing(bool wait, int panel, int control, F f)
{
    return onControl(wait, panel, control, [=](Control *c) {
        QComboBox *box = c->kind == UI_CTRL_RING ? qobject_cast<QComboBox *>(c->widget.data()) : nullptr;
        return box ? f(c, box) : (int)UI_ERR_WRONG_KIND;
    });
}

int UI_InsertListItem(int panel, int control, int index, const char *label, int value)
{
    std::string text(label ? label : "");
    return onRing(false, panel, control, [=](Control *c, QComboBox *box) {
        // -1 appends, 0 to count inserts before that position; index equal to count is the same as
        // appending.
        if (index < -1 || index > box->count())
            return (int)UI_ERR_OUT_OF_RANGE;
        c->settingValue = true;
        // Asked before the insertion, since afterwards the list is never empty. When a cleared
        // ring still holds 3, inserting an item of value 7 makes the value 7, while an item of
        // value 3 keeps it.
        bool wasEmpty = box->count() == 0;
        box->insertItem(index == -1 ? box->count() : index, toQString(text.c_str()), value);
        c->settingValue = false;
        if (wasEmpty && box->findData(c->intValue) < 0)
            c->intValue = value;  // the first item of an empty ring becomes its value
        showRing(c);
        return (int)UI_OK;
    });
}

int UI_DeleteListItem(int panel, int control, int index, int count)
{
    return onRing(false, panel, control, [=](Control *c, QComboBox *box) {
        if (index < 0 || index >= box->count() || count < -1)
            return (int)UI_ERR_OUT_OF_RANGE;
        // -1 means all from index on, and a larger count is cut to what is there: with 5 items,
        // index 3 and count 4, two are removed. Count 0 removes nothing.
        int n = count == -1 ? box->count() - index : std::min(count, box->count() - index);
        c->settingValue = true;
        // The same index each time, because the items behind a removed one move up.
        for (int i = 0; i < n; i++)
            box->removeItem(index);
        c->settingValue = false;
        // Positions have shifted, so the entry is selected again by value. If the item of the
        // current value was removed, the ring shows no entry but keeps the value.
        showRing(c);
        return (int)UI_OK;
    });
}

int UI_ClearListCtrl(int panel, int control)
{
    // Empties the list and leaves intValue alone, so a list filled again with the same values
    // shows the old choice once that value is back.
    return onRing(false, panel, control, [=](Control *c, QComboBox *box) {
        c->settingValue = true;
        box->clear();
        c->settingValue = false;
        return (int)UI_OK;
    });
}

int UI_GetNumListItems(int panel, int control, int *count)
{
    if (!count)
        return UI_ERR_INVALID_ARGUMENT;
    return onRing(true, panel, control, [=](Control *c, QComboBox *box) {
        *count = box->count();
        return (int)UI_OK;
    });
}

int UI_GetCtrlIndex(int panel, int control, int *index)
{
    if (!index)
        return UI_ERR_INVALID_ARGUMENT;
    // The index is found by value, not taken from what the box shows: -1 when the list does not
    // offer the value, and the first match when several items share it.
    return onRing(true, panel, control, [=](Control *c, QComboBox *box) {
        *index = box->findData(c->intValue);
        return (int)UI_OK;
    });
}

int UI_SetCtrlIndex(int panel, int control, int index)
{
    return onRing(false, panel, control, [=](Control *c, QComboBox *box) {
        if (index < 0 || index >= box->count())
            return (int)UI_ERR_OUT_OF_RANGE;
        // The ring's state is the value of the item, not its index; inserting items before it
        // later does not change the choice.
        c->intValue = box->itemData(index).toInt();
        showRing(c);
        return (int)UI_OK;
    });
}

// Starts the interval of a timer afresh, so the next tick is a full interval away. Control 0 does
// this for all enabled timers of the panel. A timer that is not enabled stays stopped, and the
// call still succeeds.
int UI_ResetTimer(int panel, int control)
{
    return callQueued([=]() {
        Panel *p = findPanel(panel);
        if (!p)
            return (int)UI_ERR_INVALID_PANEL;
        if (control == 0) {
            for (auto &entry : p->controls) {
                Control *c = entry.second.get();
                if (c->timer && c->enabled)
                    c->timer->start();
            }
            return (int)UI_OK;
        }
        int err = UI_OK;
        Control *c = resolveControl(panel, control, &err);
        if (!c)
            return err;
        if (c->kind != UI_CTRL_TIMER)
            return (int)UI_ERR_WRONG_KIND;
        if (c->enabled)
            c->timer->start();
        return (int)UI_OK;
    });
}

int UI_DisplayImageFile(int panel, int control, const char *path)
{
    if (!path)
        return UI_ERR_INVALID_ARGUMENT;
    std::string file(path);
    return onControl(false, panel, control, [=](Control *c) {
        if (c->kind != UI_CTRL_PICTURE)
            return (int)UI_ERR_WRONG_KIND;
        QLabel *pic = static_cast<QLabel *>(c->widget.data());
        QPixmap image(toQString(file.c_str()));
        // The unscaled image is kept for applyGeometry, which scales it now and at every later
        // change of size. A file that cannot be read stores an empty image, so the previous
        // picture goes away and does not return on a resize.
        pic->setProperty("orvPixmap", image);
        c->pictureFile = image.isNull() ? QString() : toQString(file.c_str());
        if (image.isNull()) {
            pic->clear();
            return (int)UI_ERR_FILE;
        }
        applyGeometry(c);
        return (int)UI_OK;
    });
}

int UI_DeleteImage(int panel, int control)
{
    return onControl(false, panel, control, [=](Control *c) {
        if (c->kind != UI_CTRL_PICTURE)
            return (int)UI_ERR_WRONG_KIND;
        QLabel *pic = static_cast<QLabel *>(c->widget.data());
        // Clearing the label alone is not enough: with the image still in the property, the next
        // applyGeometry would show it again.
        pic->setProperty("orvPixmap", QPixmap());
        pic->clear();
        c->pictureFile.clear();
        return (int)UI_OK;
    });
}
