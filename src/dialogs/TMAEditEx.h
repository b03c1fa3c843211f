#pragma once

#include <QLineEdit>
#include <cstdint>

// Input modes of TMAEditEx.
enum TEditExType { etString = 0, etNumeric = 1, etFloat = 2, etCurrency = 3, etPassword = 4 };

// The program's single-line input field for numbers, short codes and masked
// values, used by the operator dialogs.
//
// On top of QLineEdit it offers:
// - a character filter by EditType: etNumeric takes digits and a minus sign
//   at the very front; etFloat and etCurrency also take one decimal comma (a
//   full stop typed is turned into a comma); etString and etPassword leave
//   everything to the edit mask. Text committed by an input method passes
//   the same filter. Only typed characters are filtered: copy, cut,
//   paste and the other editing shortcuts work as in any line edit, so pasted
//   text reaches the field unfiltered and is cleaned when the field is left;
// - keyboard moves: with AutoDown, cursor down and Enter move the focus to the
//   next field in tab order, with AutoUp cursor up to the previous one. In a
//   window with a default button Enter is left to the window, which presses
//   that button. With AutoTab the focus moves on once the caret reaches
//   maxLength();
// - the whole text is selected when the field is entered, so typing replaces it;
// - Value and ValueFloat, taken from the text when the field is left:
//   etNumeric reads IntegerValueOfText() and leaves the text as typed;
//   etFloat cleans the text with CleanDecimalText() and writes it back;
//   etCurrency does the same and then rewrites it with two decimals
//   (CurrencyValueText()); ValueFloat is then the value of the text shown.
//   Text fields (etString, etPassword) keep both values at 0.
// - edit masks in Qt's syntax (setInputMask, e.g. "99:99:99;_"): a masked
//   field whose required positions are not all filled cannot be left. The
//   field beeps, names the fault in a tool tip and takes the focus back.
//   Leaving the window, or the field being hidden or disabled, is not refused.
//
// A new field has AutoTab off, AutoUp and AutoDown on, both values 0, etString,
// left alignment.
class TMAEditEx : public QLineEdit {
    Q_OBJECT

public:
    explicit TMAEditEx(QWidget* parent = nullptr);

    bool AutoTab() const { return m_autoTab; }
    void SetAutoTab(bool on) { m_autoTab = on; }
    bool AutoUp() const { return m_autoUp; }
    void SetAutoUp(bool on) { m_autoUp = on; }
    bool AutoDown() const { return m_autoDown; }
    void SetAutoDown(bool on) { m_autoDown = on; }

    int32_t Value() const { return m_value; }
    // Sets both values and shows v as the mode asks (etNumeric "12",
    // etFloat "12", etCurrency "12,00"); text fields set both values to 0 and
    // keep their text.
    void SetValue(int32_t v);
    double ValueFloat() const { return m_valueFloat; }
    // Value becomes the integer part of x; the text as for SetValue
    // (etNumeric the integer part, etFloat "12,5", etCurrency "12,50").
    void SetValueFloat(double x);

    // Left, right or centred (Qt::AlignLeft, AlignRight, AlignHCenter).
    Qt::Alignment Alignment() const { return alignment() & Qt::AlignHorizontal_Mask; }
    void SetAlignment(Qt::Alignment horizontal);

    TEditExType EditType() const { return m_editType; }
    // Switching to etNumeric or etFloat turns a text whose integer value is 0
    // into "0", to etCurrency into "0,00" (both values 0). etPassword hides the
    // text behind "*".
    void SetEditType(TEditExType type);

    // The edit mask in Qt's syntax; the same as setInputMask().
    QString EditMask() const { return inputMask(); }
    void SetEditMask(const QString& mask) { setInputMask(mask); }

signals:
    // A masked field was not allowed to lose the focus.
    void InputRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    int caretPosition() const;
    QString unselectedTail() const;
    QString unselectedText() const;
    bool accepts(QChar c) const;
    bool isPartialNumber(const QString& text) const;
    bool windowHasDefaultButton() const;
    void takeValuesFromText();
    void showValue();

    bool m_autoTab = false;
    bool m_autoUp = true;
    bool m_autoDown = true;
    int32_t m_value = 0;
    double m_valueFloat = 0.0;
    TEditExType m_editType = etString;
    bool m_entered = false;        // has had a focus-in since its last focus-out
    bool m_enteredByClick = false; // the click that gave the focus is still to come
};
