// The numeric edit control with any text, keys and input-method commits in
// every number mode: what the filter lets in stays a number as it is typed,
// and the value a field shows after it is left reads back as its value. The
// conversions it uses give back the value they wrote.
#include "FuzzInput.h"

#include "EditValues.h"
#include "TMAEditEx.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <cmath>

namespace {
QApplication& application() {
    static int argc = 1;
    static char name[] = "fuzz_edit";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the fuzzer ends the process while widgets may live.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

bool typedOnly(const QString& text, TEditExType type) {
    static const QRegularExpression numeric(QStringLiteral("^-?[0-9]*$"));
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]*(,[0-9]*)?$"));
    return (type == etNumeric ? numeric : decimal).match(text).hasMatch();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    application();
    FuzzInput in(data, size);
    TMAEditEx edit;
    const auto type = static_cast<TEditExType>(in.range(etNumeric, etCurrency));
    edit.SetEditType(type);

    // The conversions: a value written as text reads back as that value.
    const double x = static_cast<double>(static_cast<int32_t>(in.u32())) /
                     std::pow(10.0, static_cast<double>(in.range(0, 6)));
    FUZZ_REQUIRE(DecimalValueOfText(CleanDecimalText(FloatValueText(x))) == x);
    const QString cents = CurrencyValueText(x);
    FUZZ_REQUIRE(CurrencyValueText(DecimalValueOfText(cents)) == cents);
    const QString anyText = in.text(40);
    const QString cleaned = CleanDecimalText(anyText);
    FUZZ_REQUIRE(CleanDecimalText(cleaned) == cleaned);
    FUZZ_REQUIRE(std::isfinite(DecimalValueOfText(cleaned)));

    // Typing: keys and commits from an empty field never make a non-number.
    edit.setText(QString());
    while (!in.empty()) {
        const uint8_t op = in.byte();
        if (op < 160) {
            const QString t = in.text(1);
            static const int keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                                       Qt::Key_Right,     Qt::Key_Home,   Qt::Key_End};
            const int key = t.isEmpty() ? keys[op % 6] : Qt::Key_unknown;
            const auto mods = op % 7 == 0 ? Qt::ShiftModifier : Qt::NoModifier;
            QKeyEvent press(QEvent::KeyPress, key, mods, t);
            QApplication::sendEvent(&edit, &press);
        } else if (op < 220) {
            QInputMethodEvent preedit(in.text(4), {});
            QApplication::sendEvent(&edit, &preedit);
            QInputMethodEvent commit(QString(), {});
            commit.setCommitString(in.text(8));
            QApplication::sendEvent(&edit, &commit);
        } else if (op < 240) {
            edit.setSelection(static_cast<int>(in.range(0, 10)), static_cast<int>(in.range(-5, 5)));
        } else {
            edit.setCursorPosition(static_cast<int>(in.range(0, 12)));
        }
        FUZZ_REQUIRE(typedOnly(edit.text(), type));
    }

    // Leaving the field: the text shown is the value held.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &out);
    if (type == etNumeric) {
        FUZZ_REQUIRE(IntegerValueOfText(edit.text()) == edit.Value());
    } else if (!edit.text().isEmpty()) {
        FUZZ_REQUIRE(DecimalValueOfText(edit.text()) == edit.ValueFloat());
        FUZZ_REQUIRE(IntegerPartOf(edit.ValueFloat()) == edit.Value());
    }
    // A value set in code is shown so that it reads back.
    edit.SetValueFloat(x);
    if (type == etFloat)
        FUZZ_REQUIRE(DecimalValueOfText(CleanDecimalText(edit.text())) == edit.ValueFloat());
    if (type == etCurrency)
        FUZZ_REQUIRE(DecimalValueOfText(edit.text()) == edit.ValueFloat());
    if (type == etNumeric)
        FUZZ_REQUIRE(IntegerValueOfText(edit.text()) == edit.Value());
    return 0;
}
