#include "TMAEditEx.h"

#include "EditValues.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace {
bool hasNonZeroDigit(const QString& text) {
    for (QChar c : text)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return true;
    return false;
}

// Focus changes that really move to another field of the same window.
bool leavesField(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason && reason != Qt::NoFocusReason;
}
} // namespace

TMAEditEx::TMAEditEx(QWidget* parent) : QLineEdit(parent) {}

void TMAEditEx::SetValue(int32_t v) {
    m_value = v;
    m_valueFloat = v;
    showValue();
}

void TMAEditEx::SetValueFloat(double x) {
    if (!std::isfinite(x))
        x = 0.0;
    m_value = IntegerPartOf(x);
    m_valueFloat = x;
    showValue();
}

void TMAEditEx::showValue() {
    switch (m_editType) {
    case etNumeric:
        setText(QString::number(m_value));
        break;
    case etFloat:
        setText(FloatValueText(m_valueFloat));
        break;
    case etCurrency:
        // A currency field's value is what it shows, to the cent.
        setText(CurrencyValueText(m_valueFloat));
        m_valueFloat = DecimalValueOfText(text());
        m_value = IntegerPartOf(m_valueFloat);
        break;
    case etString:
    case etPassword:
        m_value = 0;
        m_valueFloat = 0.0;
        break;
    }
}

void TMAEditEx::SetAlignment(Qt::Alignment horizontal) {
    setAlignment((horizontal & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

void TMAEditEx::SetEditType(TEditExType type) {
    if (type == m_editType)
        return;
    m_editType = type;
    if (type == etPassword) {
        setEchoMode(QLineEdit::Password);
        setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    } else {
        setEchoMode(QLineEdit::Normal);
        setStyleSheet(QString());
    }
    if (type == etNumeric || type == etFloat || type == etCurrency) {
        if (IntegerValueOfText(text()) == 0) {
            setText(type == etCurrency ? QStringLiteral("0,00") : QStringLiteral("0"));
            m_value = 0;
            m_valueFloat = 0.0;
        }
    }
}

int TMAEditEx::caretPosition() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

// The text behind the caret or the selection, which a typed character keeps.
QString TMAEditEx::unselectedTail() const {
    return hasSelectedText() ? text().mid(selectionEnd()) : text().mid(cursorPosition());
}

// The text that stays when a typed character replaces the selection.
QString TMAEditEx::unselectedText() const {
    return text().left(caretPosition()) + unselectedTail();
}

bool TMAEditEx::accepts(QChar c) const {
    // Nothing goes in front of the sign: a digit would make "3-125", a
    // comma ",-5", neither of them a number.
    const bool beforeSign = caretPosition() == 0 && unselectedTail().startsWith(QLatin1Char('-'));
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9') && !beforeSign;
    // A sign only in front, and only one.
    const bool sign = c == QLatin1Char('-') && caretPosition() == 0 && !beforeSign;
    switch (m_editType) {
    case etNumeric:
        return digit || sign;
    case etFloat:
    case etCurrency:
        return digit || sign ||
               (c == QLatin1Char(',') && !beforeSign &&
                !unselectedText().contains(QLatin1Char(',')));
    case etString:
    case etPassword:
        break;
    }
    return true;
}

// What the filter lets a number field hold while it is being typed: a sign,
// digits and, in a decimal field, one comma.
bool TMAEditEx::isPartialNumber(const QString& text) const {
    bool comma = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if (c == QLatin1Char('-') && i == 0)
            continue;
        if (c == QLatin1Char(',') && !comma && m_editType != etNumeric) {
            comma = true;
            continue;
        }
        return false;
    }
    return true;
}

void TMAEditEx::inputMethodEvent(QInputMethodEvent* event) {
    // An input method commits whole strings past the key filter ("abc" from
    // a compose window); a number field keeps of them what could have been
    // typed, and shows no pre-edit text that it would not take.
    if (m_editType != etNumeric && m_editType != etFloat && m_editType != etCurrency) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QString commit = event->commitString();
    if (m_editType != etNumeric)
        commit.replace(QLatin1Char('.'), QLatin1Char(','));
    const int from = caretPosition() + std::min(event->replacementStart(), 0);
    const QString head = text().left(std::max(from, 0));
    const QString tail = unselectedTail();
    QString kept;
    for (QChar c : commit)
        if (isPartialNumber(head + kept + c + tail))
            kept += c;
    QInputMethodEvent filtered(QString(), {});
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

bool TMAEditEx::windowHasDefaultButton() const {
    if (!qobject_cast<QDialog*>(window()))
        return false;
    const auto buttons = window()->findChildren<QPushButton*>();
    for (const QPushButton* button : buttons)
        if (button->isDefault() && button->isVisible())
            return true;
    return false;
}

void TMAEditEx::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;

    if (plain && m_autoDown &&
        (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Enter belongs to the window's default button where there is one;
        // QLineEdit passes it on to the dialog.
        if (key != Qt::Key_Down && windowHasDefaultButton()) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        event->accept();
        focusNextChild();
        return;
    }
    if (plain && m_autoUp && key == Qt::Key_Up) {
        event->accept();
        focusPreviousChild();
        return;
    }

    // The character filter looks at typed characters only: shortcuts (copy,
    // paste, ...) always pass. Ctrl together with Alt is AltGr on some
    // systems and types a character.
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shortcut = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    QString typed = event->text();
    // Only control characters (Backspace, Tab) pass: the line edit also
    // inserts format characters such as a zero-width space, which no
    // number holds.
    if (shortcut || typed.isEmpty() || typed.at(0).category() == QChar::Other_Control ||
        m_editType == etString || m_editType == etPassword) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (m_editType == etFloat || m_editType == etCurrency)
        typed.replace(QLatin1Char('.'), QLatin1Char(','));
    for (QChar c : typed) {
        if (!accepts(c)) {
            event->accept();
            return;
        }
    }
    if (typed == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent mapped(event->type(), Qt::Key_Comma, event->modifiers(), event->nativeScanCode(),
                     event->nativeVirtualKey(), event->nativeModifiers(), typed,
                     event->isAutoRepeat(), event->count());
    QLineEdit::keyPressEvent(&mapped);
    event->setAccepted(mapped.isAccepted());
}

void TMAEditEx::keyReleaseEvent(QKeyEvent* event) {
    if (m_autoTab && hasFocus() && caretPosition() >= maxLength()) {
        event->accept();
        focusNextChild();
        return;
    }
    QLineEdit::keyReleaseEvent(event);
}

void TMAEditEx::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    m_entered = true;
    // Typing replaces the whole text; coming back from a popup menu keeps the
    // selection the operator had.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::MenuBarFocusReason)
        selectAll();
    m_enteredByClick = event->reason() == Qt::MouseFocusReason;
}

void TMAEditEx::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    // The click that entered the field would put the caret where it landed
    // and drop the selection; entering by mouse selects all as Tab does.
    if (m_enteredByClick) {
        m_enteredByClick = false;
        selectAll();
    }
}

void TMAEditEx::takeValuesFromText() {
    switch (m_editType) {
    case etNumeric:
        m_value = IntegerValueOfText(text());
        m_valueFloat = m_value;
        return;
    case etFloat:
    case etCurrency: {
        if (text().isEmpty()) {
            m_value = 0;
            m_valueFloat = 0.0;
            return;
        }
        QString cleaned = CleanDecimalText(text());
        double value = DecimalValueOfText(cleaned);
        if (value == 0.0 && hasNonZeroDigit(cleaned))
            cleaned = QStringLiteral("0"); // beyond what a double holds
        if (m_editType == etCurrency) {
            cleaned = CurrencyValueText(value);
            value = DecimalValueOfText(cleaned);
        }
        setText(cleaned);
        m_valueFloat = value;
        m_value = IntegerPartOf(value);
        return;
    }
    case etString:
    case etPassword:
        m_value = 0;
        m_valueFloat = 0.0;
        return;
    }
}

void TMAEditEx::focusOutEvent(QFocusEvent* event) {
    const bool wasEntered = m_entered;
    const bool leaving = leavesField(event->reason());
    m_entered = false;
    if (leaving)
        takeValuesFromText();
    QLineEdit::focusOutEvent(event);

    // Only a field that really had the focus refuses to give it up: a second
    // incomplete field that merely passed the focus on must not fight back.
    if (!leaving || !wasEntered || inputMask().isEmpty() || hasAcceptableInput() || !isVisible() ||
        !isEnabled())
        return;
    QWidget* next = QApplication::focusWidget();
    if (!next || next == this || next->window() != window())
        return;
    QApplication::beep();
    setFocus(Qt::OtherFocusReason);
    QToolTip::showText(mapToGlobal(QPoint(0, height())),
                       tr("Ungültige Eingabe: bitte alle Stellen ausfüllen."), this);
    emit InputRefused();
}
