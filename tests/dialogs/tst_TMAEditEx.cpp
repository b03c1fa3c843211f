/*
 * Tests the TMAEditEx line edit: the key filter of each edit type, select-all on entry, paste and
 * input-method commits, arrow and Enter navigation, auto-tab at maximum length, how text and
 * values are settled on leaving, edit masks that keep the focus until complete, and the SetValue
 * and SetEditType conversions. Most tests put the field in a Form between two plain edits and a
 * button, so where the focus goes after a key shows what the field did with it. Data-driven tests
 * give each row to its test through QFETCH or QTEST.
 */
#include "TMAEditEx.h"

#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// Registers TEditExType so it can serve as a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(TEditExType)

namespace {
// A dialog with a plain field before and after the field under test and a
// button that can be made the default one.
struct Form {
    // The widgets are parented to window, which deletes them, so the raw pointers are never freed
    // separately. Qt's default tab order follows creation order: before, edit, after, button.
    QDialog window;
    QLineEdit* before = new QLineEdit(&window);
    TMAEditEx* edit = new TMAEditEx(&window);
    QLineEdit* after = new QLineEdit(&window);
    QPushButton* button = new QPushButton(QStringLiteral("OK"), &window);

    Form() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        layout->addWidget(button);
        // In a QDialog push buttons are auto-default and become the default once they take the
        // focus. With that off, Return presses this button only when a navigation row makes it the
        // default with setDefault.
        button->setAutoDefault(false);
    }
    bool show() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // Enters the field under test the way the operator does, with Tab.
    void enterByTab() {
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
    }
    // Names the focus owner, so failed comparisons print a readable word rather than a pointer.
    QString focusName() const {
        QWidget* f = QApplication::focusWidget();
        return f == before ? "before" : f == edit ? "edit" : f == after ? "after" : "other";
    }
};
} // namespace

class tst_TMAEditEx : public QObject {
    Q_OBJECT

private slots:
    void defaults();
    void filter_data();
    void filter();
    void enteringSelectsAll_data();
    void enteringSelectsAll();
    void pasteIsNotFiltered();
    void inputMethodCommits_data();
    void inputMethodCommits();
    void navigation_data();
    void navigation();
    void autoTab();
    void leaving_data();
    void leaving();
    void maskRefusesLeaving_data();
    void maskRefusesLeaving();
    void maskDoesNotTrap();
    void setValue_data();
    void setValue();
    void setEditType();
};

void tst_TMAEditEx::defaults() {
    TMAEditEx edit;
    QVERIFY(!edit.AutoTab());
    QVERIFY(edit.AutoUp());
    QVERIFY(edit.AutoDown());
    QCOMPARE(edit.EditType(), etString);
    QCOMPARE(edit.Value(), 0);
    QCOMPARE(edit.ValueFloat(), 0.0);
    QCOMPARE(edit.Alignment(), Qt::AlignLeft);
    edit.SetAlignment(Qt::AlignRight);
    QCOMPARE(edit.Alignment(), Qt::AlignRight);
}

void tst_TMAEditEx::filter_data() {
    QTest::addColumn<TEditExType>("type");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    // caret is the cursor position before typing. A minus is kept only at position 0 and only
    // once, and no digit may go in front of a sign. Stops and letters are dropped from numeric
    // fields.
    QTest::newRow("numeric minus first") << etNumeric << "" << 0 << "-12"
                                         << "-12";
    QTest::newRow("numeric minus after digit") << etNumeric << "" << 0 << "1-2"
                                               << "12";
    QTest::newRow("numeric stop and letters") << etNumeric << "" << 0 << "1.5a x"
                                              << "15";
    QTest::newRow("numeric minus in front of digits") << etNumeric << "5" << 0 << "-"
                                                      << "-5";
    QTest::newRow("numeric second minus") << etNumeric << "-5" << 0 << "-"
                                          << "-5";
    QTest::newRow("numeric minus at end") << etNumeric << "5" << 1 << "-"
                                          << "5";
    QTest::newRow("numeric digit in front of the sign") << etNumeric << "-125" << 0 << "3"
                                                        << "-125";
    QTest::newRow("float digit in front of the sign") << etFloat << "-1,5" << 0 << "3"
                                                      << "-1,5";
    QTest::newRow("float comma in front of the sign") << etFloat << "-5" << 0 << ".,"
                                                      << "-5";
    // A float turns '.' into ',' and keeps a single comma. For example, "1,5.3," gives 1, comma,
    // 5, the stop refused because a comma exists, 3, and the last comma refused: "1,53".
    QTest::newRow("float stop becomes comma") << etFloat << "" << 0 << "1.5"
                                              << "1,5";
    QTest::newRow("float one comma only") << etFloat << "" << 0 << "1,5.3,"
                                          << "1,53";
    QTest::newRow("float minus") << etFloat << "" << 0 << "-2.5-x"
                                 << "-2,5";
    // Currency filters like a float: 'E' is dropped and '.' becomes ','.
    QTest::newRow("currency") << etCurrency << "" << 0 << "9.99E"
                              << "9,99";
    // String and password take every character.
    QTest::newRow("string unfiltered") << etString << "" << 0 << "a.-b"
                                       << "a.-b";
    QTest::newRow("password unfiltered") << etPassword << "" << 0 << "x.-1"
                                         << "x.-1";
}

void tst_TMAEditEx::filter() {
    QFETCH(TEditExType, type);
    QFETCH(QString, initial);
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    Form form;
    form.edit->SetEditType(type);
    QVERIFY(form.show());
    form.edit->setFocus();
    form.edit->setText(initial);
    form.edit->setCursorPosition(caret);
    QTest::keyClicks(form.edit, keys);
    QCOMPARE(form.edit->text(), expected);
    // End then Backspace must remove exactly one character, showing that the filter lets editing
    // keys through.
    QTest::keyClick(form.edit, Qt::Key_End);
    QTest::keyClick(form.edit, Qt::Key_Backspace);
    QCOMPARE(form.edit->text(), expected.chopped(1));
}

void tst_TMAEditEx::enteringSelectsAll_data() {
    QTest::addColumn<TEditExType>("type");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("byMouse");
    // Entering selects the whole text, so the first key replaces it; in a float field even a '.'
    // that replaces the text becomes ','.
    QTest::newRow("digit replaces") << etNumeric << "37"
                                    << "5"
                                    << "5" << false;
    // Clicking into the field enters it as Tab does: "Laufzeit: 0" and 5 give 5.
    QTest::newRow("digit replaces, entered by mouse") << etNumeric << "0"
                                                      << "5"
                                                      << "5" << true;
    QTest::newRow("text replaced, entered by mouse") << etString << "abc"
                                                     << "x"
                                                     << "x" << true;
    QTest::newRow("minus replaces") << etNumeric << "37"
                                    << "-"
                                    << "-" << false;
    QTest::newRow("comma replaces") << etFloat << "1,5"
                                    << "."
                                    << "," << false;
    QTest::newRow("text replaced") << etString << "abc"
                                   << "x"
                                   << "x" << false;
}

void tst_TMAEditEx::enteringSelectsAll() {
    QFETCH(TEditExType, type);
    QFETCH(QString, initial);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(bool, byMouse);
    Form form;
    form.edit->SetEditType(type);
    form.edit->setText(initial);
    QVERIFY(form.show());
    if (byMouse) {
        // Giving before the focus first makes the click a change of focus into the field, like
        // entering by Tab.
        form.before->setFocus();
        QTest::mouseClick(form.edit, Qt::LeftButton);
    } else {
        form.enterByTab();
    }
    QCOMPARE(form.focusName(), "edit");
    QCOMPARE(form.edit->selectedText(), initial);
    QTest::keyClicks(form.edit, keys);
    QCOMPARE(form.edit->text(), expected);
}

void tst_TMAEditEx::pasteIsNotFiltered() {
    Form form;
    form.edit->SetEditType(etNumeric);
    QVERIFY(form.show());
    form.enterByTab();
    // Ctrl+V inserts "ab12" unfiltered. Afterwards the typed 'x' is dropped again while '3' is
    // kept.
    QGuiApplication::clipboard()->setText(QStringLiteral("ab12"));
    QTest::keyClick(form.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form.edit->text(), "ab12");
    // Copying works too, and the next typed character is filtered again.
    QTest::keyClick(form.edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), "ab12");
    QTest::keyClick(form.edit, Qt::Key_End);
    QTest::keyClicks(form.edit, "x3");
    QCOMPARE(form.edit->text(), "ab123");
    QTest::keyClick(form.edit, Qt::Key_Tab);
    // Leaving keeps the numeric text as it stands. Value reads the leading digits, so text
    // starting with letters gives 0, while "0042x" in leaving_data gives 42.
    QCOMPARE(form.edit->Value(), 0);
    QCOMPARE(form.edit->text(), "ab123");
}

// An input method hands over whole strings past the key filter; a number
// field keeps only what could have been typed there.
void tst_TMAEditEx::inputMethodCommits_data() {
    QTest::addColumn<TEditExType>("type");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("expected");
    // Commits are filtered character by character, as typed keys would be. In "-1-2" only the
    // leading sign survives, giving "-12". In a float, ".5,2" keeps only its first separator, as
    // ",": 1,52.
    QTest::newRow("numeric letters") << etNumeric << "0" << 1 << "abc"
                                     << "0";
    QTest::newRow("numeric digits among letters") << etNumeric << "1" << 1 << "2a3"
                                                  << "123";
    QTest::newRow("numeric sign only in front") << etNumeric << "" << 0 << "-1-2"
                                                << "-12";
    QTest::newRow("numeric digit in front of the sign") << etNumeric << "-5" << 0 << "7"
                                                        << "-5";
    QTest::newRow("float stop becomes comma, once") << etFloat << "1" << 1 << ".5,2"
                                                    << "1,52";
    // Only ASCII digits count as digits, so full-width ones are refused in currency.
    QTest::newRow("currency full-width digits refused")
        << etCurrency << "" << 0 << QString::fromUtf8("\uff11\uff12") << "";
    QTest::newRow("string takes anything") << etString << "x" << 1 << "abc"
                                           << "xabc";
}

void tst_TMAEditEx::inputMethodCommits() {
    QFETCH(TEditExType, type);
    QFETCH(QString, initial);
    QFETCH(int, caret);
    QFETCH(QString, commit);
    Form form;
    form.edit->SetEditType(type);
    QVERIFY(form.show());
    form.edit->setFocus();
    form.edit->setText(initial);
    form.edit->setCursorPosition(caret);
    // A preedit string is sent first and then replaced by the commit, the order a real input
    // method uses.
    QInputMethodEvent preedit(QStringLiteral("abc"), {});
    QApplication::sendEvent(form.edit, &preedit);
    QInputMethodEvent event(QString(), {});
    event.setCommitString(commit);
    QApplication::sendEvent(form.edit, &event);
    QTEST(form.edit->text(), "expected");
}

void tst_TMAEditEx::navigation_data() {
    QTest::addColumn<bool>("autoUp");
    QTest::addColumn<bool>("autoDown");
    QTest::addColumn<bool>("defaultButton");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("pressed");
    // Down, Return and keypad Enter move to the next field. With a default button, Return presses
    // it and the focus stays, while Down still moves on.
    QTest::newRow("down moves on")
        << true << true << false << int(Qt::Key_Down) << "after" << false;
    QTest::newRow("enter moves on")
        << true << true << false << int(Qt::Key_Return) << "after" << false;
    QTest::newRow("keypad enter moves on")
        << true << true << false << int(Qt::Key_Enter) << "after" << false;
    QTest::newRow("enter presses default button")
        << true << true << true << int(Qt::Key_Return) << "edit" << true;
    QTest::newRow("down with default button")
        << true << true << true << int(Qt::Key_Down) << "after" << false;
    // With AutoDown or AutoUp off, the matching arrow key leaves the focus on the field.
    QTest::newRow("down without AutoDown")
        << true << false << false << int(Qt::Key_Down) << "edit" << false;
    QTest::newRow("up moves back") << true << true << false << int(Qt::Key_Up) << "before" << false;
    QTest::newRow("up without AutoUp")
        << false << true << false << int(Qt::Key_Up) << "edit" << false;
}

void tst_TMAEditEx::navigation() {
    QFETCH(bool, autoUp);
    QFETCH(bool, autoDown);
    QFETCH(bool, defaultButton);
    QFETCH(int, key);
    QFETCH(QString, focus);
    QFETCH(bool, pressed);
    Form form;
    form.edit->SetAutoUp(autoUp);
    form.edit->SetAutoDown(autoDown);
    form.button->setDefault(defaultButton);
    // Counts the button's clicked signals, so the test sees whether Enter pressed the default
    // button.
    QSignalSpy clicks(form.button, &QPushButton::clicked);
    QVERIFY(form.show());
    form.enterByTab();
    QTest::keyClick(form.edit, Qt::Key(key));
    QCOMPARE(form.focusName(), focus);
    QCOMPARE(clicks.count(), pressed ? 1 : 0);
}

void tst_TMAEditEx::autoTab() {
    Form form;
    form.edit->SetAutoTab(true);
    // At a maximum length of 3, two characters keep the focus and the third fills the field and
    // moves it on.
    form.edit->setMaxLength(3);
    QVERIFY(form.show());
    form.enterByTab();
    QTest::keyClicks(form.edit, "12");
    QCOMPARE(form.focusName(), "edit");
    QTest::keyClicks(form.edit, "3");
    QCOMPARE(form.focusName(), "after");
    QCOMPARE(form.edit->text(), "123");
}

void tst_TMAEditEx::leaving_data() {
    QTest::addColumn<TEditExType>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("valueFloat");
    // Numeric text is kept as typed, but Value reads its leading digits and clamps to the int
    // range: 99999999999 gives 2147483647.
    QTest::newRow("numeric") << etNumeric << "-42"
                             << "-42" << -42 << -42.0;
    QTest::newRow("numeric text kept as typed") << etNumeric << "0042x"
                                                << "0042x" << 42 << 42.0;
    QTest::newRow("numeric letters") << etNumeric << "abc"
                                     << "abc" << 0 << 0.0;
    QTest::newRow("numeric too large") << etNumeric << "99999999999"
                                       << "99999999999" << 2147483647 << 2147483647.0;
    // A float is cut to its first valid number and shown with a comma: "12.5.3" gives "12,5".
    // Value drops the fraction, giving 12, and -7.25 gives -7. A number beyond the double range
    // gives "0".
    QTest::newRow("float cleaned") << etFloat << "12.5.3"
                                   << "12,5" << 12 << 12.5;
    QTest::newRow("float negative") << etFloat << "-7,25x"
                                    << "-7,25" << -7 << -7.25;
    QTest::newRow("float empty") << etFloat << ""
                                 << "" << 0 << 0.0;
    QTest::newRow("float beyond double")
        << etFloat << QString(400, QLatin1Char('9')) << "0" << 0 << 0.0;
    // Currency rounds to two places (2,675 gives 2,68) and pads whole numbers (3 gives 3,00).
    QTest::newRow("currency rounded") << etCurrency << "2,675"
                                      << "2,68" << 2 << 2.68;
    QTest::newRow("currency whole") << etCurrency << "3"
                                    << "3,00" << 3 << 3.0;
    QTest::newRow("currency letters") << etCurrency << "x"
                                      << "0,00" << 0 << 0.0;
    // String and password keep their text and report 0 for both values.
    QTest::newRow("string") << etString << "12"
                            << "12" << 0 << 0.0;
    QTest::newRow("password") << etPassword << "12"
                              << "12" << 0 << 0.0;
}

void tst_TMAEditEx::leaving() {
    QFETCH(TEditExType, type);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, value);
    QFETCH(double, valueFloat);
    Form form;
    form.edit->SetEditType(type);
    QVERIFY(form.show());
    form.enterByTab();
    // Setting 99 before the new text exposes any value that leaving did not recompute.
    form.edit->SetValue(99); // values of an earlier visit must not survive
    form.edit->setText(text);
    QTest::keyClick(form.edit, Qt::Key_Tab);
    QCOMPARE(form.focusName(), "after");
    QCOMPARE(form.edit->text(), shown);
    QCOMPARE(form.edit->Value(), value);
    QCOMPARE(form.edit->ValueFloat(), valueFloat);
}

void tst_TMAEditEx::maskRefusesLeaving_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("leaves");
    // The masks use QLineEdit syntax: '9' requires a digit, and ";_" makes '_' the blank. After
    // select-all, "5" fills one of two digits and a letter is dropped by the mask, so both stay
    // incomplete. "05" or all six time digits complete the field, and the untouched initial text
    // is already complete.
    QTest::newRow("segment one digit") << "99"
                                       << "00"
                                       << "5" << false;
    QTest::newRow("segment two digits") << "99"
                                        << "00"
                                        << "05" << true;
    QTest::newRow("segment letter dropped") << "99"
                                            << "00"
                                            << "5x" << false;
    QTest::newRow("time incomplete") << "99:99:99;_"
                                     << "00:01:00"
                                     << "0100" << false;
    QTest::newRow("time complete") << "99:99:99;_"
                                   << "00:01:00"
                                   << "000130" << true;
    QTest::newRow("untouched") << "99:99:99;_"
                               << "00:01:00"
                               << "" << true;
}

void tst_TMAEditEx::maskRefusesLeaving() {
    QFETCH(QString, mask);
    QFETCH(QString, initial);
    QFETCH(QString, keys);
    QFETCH(bool, leaves);
    Form form;
    form.edit->SetEditMask(mask);
    form.edit->setText(initial);
    QSignalSpy refused(form.edit, &TMAEditEx::InputRefused);
    QVERIFY(form.show());
    form.enterByTab();
    QTest::keyClicks(form.edit, keys);

    QTest::keyClick(form.edit, Qt::Key_Tab);
    QCOMPARE(form.focusName(), leaves ? "after" : "edit");
    if (leaves)
        return;
    // A refused attempt keeps the focus on the field and emits InputRefused once. Tab, Down and
    // the click on before make three.
    QCOMPARE(refused.count(), 1);
    // Cursor moves and a mouse click elsewhere are refused as well.
    QTest::keyClick(form.edit, Qt::Key_Down);
    QCOMPARE(form.focusName(), "edit");
    QTest::mouseClick(form.before, Qt::LeftButton);
    QCOMPARE(form.focusName(), "edit");
    QCOMPARE(refused.count(), 3);
}

void tst_TMAEditEx::maskDoesNotTrap() {
    // Two incomplete masked fields next to each other: the first keeps the
    // focus without the second fighting back.
    Form form;
    form.edit->SetEditMask(QStringLiteral("99"));
    auto* second = new TMAEditEx(&form.window);
    second->SetEditMask(QStringLiteral("99"));
    form.window.layout()->addWidget(second);
    // Puts second right after edit, so Tab from edit aims at the other incomplete field. second
    // never receives the focus and so never refuses.
    QWidget::setTabOrder(form.edit, second);
    QSignalSpy refusedFirst(form.edit, &TMAEditEx::InputRefused);
    QSignalSpy refusedSecond(second, &TMAEditEx::InputRefused);
    QVERIFY(form.show());
    form.enterByTab();
    QTest::keyClick(form.edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.edit);
    QCOMPARE(refusedFirst.count(), 1);
    QCOMPARE(refusedSecond.count(), 0);

    // A field that is disabled or closed with its window lets the focus go.
    form.edit->setEnabled(false);
    QVERIFY(QApplication::focusWidget() != form.edit);
    QCOMPARE(QApplication::focusWidget(), second);
    second->setText(QStringLiteral("12"));
    form.edit->setEnabled(true);
    form.edit->setFocus();
    QCOMPARE(QApplication::focusWidget(), form.edit);
    // Rejecting the window closes it although the first field is incomplete, and no further
    // refusal is emitted.
    form.window.reject();
    QVERIFY(!form.window.isVisible());
    QCOMPARE(refusedFirst.count(), 1);
}

void tst_TMAEditEx::setValue_data() {
    QTest::addColumn<TEditExType>("type");
    QTest::addColumn<QString>("intText");
    QTest::addColumn<QString>("floatText");
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("valueFloat");
    // intText is the text after SetValue(-12) and floatText the text after SetValueFloat(2.675).
    // Numeric shows "2" but keeps 2.675 for ValueFloat, float shows "2,675", and currency shows
    // "-12,00", then rounds to "2,68".
    QTest::newRow("numeric") << etNumeric << "-12"
                             << "2" << 2 << 2.675;
    QTest::newRow("float") << etFloat << "-12"
                           << "2,675" << 2 << 2.675;
    QTest::newRow("currency") << etCurrency << "-12,00"
                              << "2,68" << 2 << 2.68;
    // String and password ignore both setters: the text stays "keep" and both values read 0.
    QTest::newRow("string") << etString << "keep"
                            << "keep" << 0 << 0.0;
    QTest::newRow("password") << etPassword << "keep"
                              << "keep" << 0 << 0.0;
}

void tst_TMAEditEx::setValue() {
    QFETCH(TEditExType, type);
    QFETCH(QString, intText);
    QFETCH(QString, floatText);
    QFETCH(int, value);
    QFETCH(double, valueFloat);
    // Never shown: the conversions run without any focus events.
    TMAEditEx edit;
    edit.setText(QStringLiteral("keep"));
    edit.SetEditType(type);
    edit.SetValue(-12);
    QCOMPARE(edit.text(), intText);
    QCOMPARE(edit.Value(), type == etString || type == etPassword ? 0 : -12);
    edit.SetValueFloat(2.675);
    QCOMPARE(edit.text(), floatText);
    QCOMPARE(edit.Value(), value);
    QCOMPARE(edit.ValueFloat(), valueFloat);
}

void tst_TMAEditEx::setEditType() {
    TMAEditEx edit;
    edit.setText(QStringLiteral("abc"));
    // Changing the type reformats the current text: letters become "0" for numeric, "0,5" becomes
    // "0,00" for currency, and "12" stays as it is for a float.
    edit.SetEditType(etNumeric);
    QCOMPARE(edit.text(), "0");
    edit.setText(QStringLiteral("0,5"));
    edit.SetEditType(etCurrency);
    QCOMPARE(edit.text(), "0,00");
    edit.setText(QStringLiteral("12"));
    edit.SetEditType(etFloat);
    QCOMPARE(edit.text(), "12");
    // Password switches the echo mode, so two characters display as "**". String switches it back
    // to Normal.
    edit.SetEditType(etPassword);
    QCOMPARE(edit.echoMode(), QLineEdit::Password);
    QCOMPARE(edit.displayText(), "**");
    edit.SetEditType(etString);
    QCOMPARE(edit.echoMode(), QLineEdit::Normal);
}

QTEST_MAIN(tst_TMAEditEx)
#include "tst_TMAEditEx.moc"
