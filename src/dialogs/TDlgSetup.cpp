/*
 * Builds and runs the general settings dialog. The constructor lays out the widgets and
 * RetranslateUi sets their texts. Each showing started by the program calls FormShow, which loads
 * the fields from the TSettings record, the lane colours and the optional announcement and audit
 * objects. OKBtnClick checks the lane count, lap length and minimum lap time, and only after all
 * three pass writes everything back and saves announcements and audit to their ini files.
 * SetSettings must come before a showing, or FormShow and OKBtnClick do nothing. The board fields
 * are neither loaded nor stored here.
 */
#include "TDlgSetup.h"

#include "EditValues.h"
#include "MessageBoxes.h"
#include "TMAEditEx.h"
#include "TRaceDriverA.h"
#include "TSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QRegularExpression>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Side in pixels of each square colour panel.
constexpr int PanelSize = 22;
// Dynamic property on each colour panel holding its lane number 1 to 8; eventFilter reads it back
// to know which lane was clicked.
constexpr char TagProperty[] = "tag";

// The lap length as the operator wrote it: a decimal number with a full
// stop, read up to the first character that does not fit ("10,5" gives 10,
// an empty text 0).
double LapLengthOfText(const QString& text) {
    // Static, so it is compiled once. It allows leading blanks, a sign, digits with an optional
    // point and fraction (or a point and digits), and an exponent. "12.5m" gives 12.5 and "-3"
    // gives -3, which OKBtnClick then refuses.
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?))"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0.0;
    const double value = match.captured(1).toDouble();
    // Any result that is not finite becomes 0, so OKBtnClick never stores an infinite length.
    return std::isfinite(value) ? value : 0.0;
}

// Copies the given font, asks for Courier New with a monospace fallback hint and makes it bold, so
// digits line up in the fields.
QFont fieldFont(const QFont& base) {
    QFont font = base;
    font.setFamily(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    return font;
}

// The width fits maxLength plus two zeros and 12 pixels of margin. With maxLength 6 that is eight
// zeros plus 12.
TMAEditEx* field(QWidget* parent, int maxLength) {
    auto* edit = new TMAEditEx(parent);
    edit->SetAutoTab(false);
    edit->setMaxLength(maxLength);
    edit->setFont(fieldFont(edit->font()));
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QString(maxLength + 2, '0')) + 12);
    return edit;
}

// A check box with its text left of the box.
QCheckBox* switchBox(QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setLayoutDirection(Qt::RightToLeft);
    return box;
}

// The lane-count notice is German in both languages.
QString LaneCountNotice() {
    return QString::fromUtf8("Aktive Bahnen können nur zwischen 1 und 8 sein");
}
} // namespace

TDlgSetup::TDlgSetup(QWidget* parent) : TDialogBase(parent) {
    // The default picker is the system colour dialog; SetColourPicker replaces it.
    m_pickColour = [](const QColor& initial, QWidget* owner) {
        return QColorDialog::getColor(initial, owner);
    };

    GroupBox1 = new QGroupBox(this);
    Label1 = new QLabel(GroupBox1);
    // One character with mask "9" allows a single digit, so 0 and 9 can be typed; BahnenExit and
    // OKBtnClick refuse them.
    Bahnen = field(GroupBox1, 1);
    Bahnen->SetEditMask(QStringLiteral("9"));
    Label2 = new QLabel(GroupBox1);
    Len = field(GroupBox1, 6);
    Label3 = new QLabel(GroupBox1);
    Timeout = field(GroupBox1, 2);
    Timeout->SetEditType(etNumeric);
    Label1->setBuddy(Bahnen);
    Label2->setBuddy(Len);
    Label3->setBuddy(Timeout);

    auto* main = new QGridLayout(GroupBox1);
    main->addWidget(Label1, 0, 0);
    main->addWidget(Bahnen, 0, 1);
    main->addWidget(Label2, 1, 0);
    main->addWidget(Len, 1, 1);
    main->addWidget(Label3, 2, 0);
    main->addWidget(Timeout, 2, 1);
    auto* explanation = new QVBoxLayout;
    explanation->setSpacing(0);
    // Five labels stacked with no spacing so they read as one paragraph spanning both columns
    // under the fields.
    for (QLabel*& line : Explanation) {
        line = new QLabel(GroupBox1);
        explanation->addWidget(line);
    }
    main->addLayout(explanation, 3, 0, 1, 2);

    // The start lights always switch track power and there are no
    // animations: both boxes only carry their fields through.
    Power = switchBox(GroupBox1);
    Power->setVisible(false);
    Power->setEnabled(false);
    Animated = switchBox(GroupBox1);
    Animated->setEnabled(false);
    Sound = switchBox(GroupBox1);
    main->addWidget(Power, 4, 0, 1, 2, Qt::AlignLeft);
    main->addWidget(Animated, 5, 0, 1, 2, Qt::AlignLeft);
    main->addWidget(Sound, 6, 0, 1, 2, Qt::AlignLeft);

    Details = new QGroupBox(GroupBox1);
    auto* events = new QGridLayout(Details);
    // Index i goes to row i % 4 and column i / 4: switches 0 to 3 fill the first column and 4 to 7
    // the second. The index matches TSettings::SoundEvents.
    for (int i = 0; i < LaneCount; ++i) {
        S[size_t(i)] = switchBox(Details);
        events->addWidget(S[size_t(i)], i % 4, i / 4, Qt::AlignRight);
    }
    main->addWidget(Details, 7, 0, 1, 2);

    Speech = new QGroupBox(GroupBox1);
    auto* spoken = new QGridLayout(Speech);
    for (int i = 0; i < AnnouncementSettings::KindCount; ++i) {
        A[size_t(i)] = switchBox(Speech);
        spoken->addWidget(A[size_t(i)], i % 4, i / 4, Qt::AlignRight);
    }
    SpeechInfo = new QLabel(Speech);
    SpeechInfo->setWordWrap(true);
    SpeechInfo->setVisible(false);
    // The problem text sits in row 4, below the first four rows of announcement switches, across
    // two columns.
    spoken->addWidget(SpeechInfo, 4, 0, 1, 2);
    main->addWidget(Speech, 8, 0, 1, 2);
    Speech->setVisible(false); // until the window hands over its switches

    AuditBox = new QGroupBox(GroupBox1);
    auto* audit = new QGridLayout(AuditBox);
    // The ranges come from AuditSettings' limits. QSpinBox::setValue clamps, so FormShow shows an
    // out-of-range threshold at the nearest bound, and OK stores that bound.
    auto spin = [this](int low, int high) {
        auto* box = new QSpinBox(AuditBox);
        box->setRange(low, high);
        return box;
    };
    AuditShortLabel = new QLabel(AuditBox);
    AuditShort = spin(AuditSettings::MinShortPercent, AuditSettings::MaxShortPercent);
    AuditLongLabel = new QLabel(AuditBox);
    AuditLong = spin(AuditSettings::MinLongPercent, AuditSettings::MaxLongPercent);
    AuditSilentLabel = new QLabel(AuditBox);
    AuditSilent = spin(AuditSettings::MinSilentMedians, AuditSettings::MaxSilentMedians);
    audit->addWidget(AuditShortLabel, 0, 0);
    audit->addWidget(AuditShort, 0, 1);
    audit->addWidget(AuditLongLabel, 1, 0);
    audit->addWidget(AuditLong, 1, 1);
    audit->addWidget(AuditSilentLabel, 2, 0);
    audit->addWidget(AuditSilent, 2, 1);
    main->addWidget(AuditBox, 9, 0, 1, 2);
    AuditBox->setVisible(false); // until the window hands over its thresholds
    // The empty stretching column keeps the fields and boxes at their natural width on the left.
    main->setColumnStretch(2, 1);

    GroupBox2 = new QGroupBox(this);
    auto* colours = new QGridLayout(GroupBox2);
    for (int i = 0; i < LaneCount; ++i) {
        ColorLabel[size_t(i)] = new QLabel(QString::number(i + 1), GroupBox2);
        QFrame* panel = new QFrame(GroupBox2);
        panel->setFrameShape(QFrame::Box);
        panel->setFixedSize(PanelSize, PanelSize);
        // The panel paints its palette's Window role, which SetPanelColour sets and PanelColour
        // reads.
        panel->setAutoFillBackground(true);
        panel->setCursor(Qt::PointingHandCursor);
        panel->setProperty(TagProperty, i + 1);
        // Mouse releases on the panel go through eventFilter, which turns them into Color1Click.
        panel->installEventFilter(this);
        Color[size_t(i)] = panel;
        colours->addWidget(ColorLabel[size_t(i)], i, 0);
        colours->addWidget(panel, i, 1);
    }
    // The stretch row below the last panel keeps the panels packed at the top.
    colours->setRowStretch(LaneCount, 1);

    OKBtn = new QPushButton(this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    BoardBox = new QGroupBox(this);
    BoardOn = new QCheckBox(BoardBox);
    BoardPortLabel = new QLabel(BoardBox);
    BoardPort = new QSpinBox(BoardBox);
    BoardPort->setRange(1, 65535);
    BoardClubNetwork = new QCheckBox(BoardBox);
    auto* board = new QHBoxLayout(BoardBox);
    board->addWidget(BoardOn);
    board->addWidget(BoardPortLabel);
    board->addWidget(BoardPort);
    board->addWidget(BoardClubNetwork);
    board->addStretch(1);

    auto* groups = new QHBoxLayout;
    groups->addWidget(GroupBox1, 1);
    groups->addWidget(GroupBox2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(BoardBox);
    layout->addLayout(buttons);


    // Tab order: Bahnen, Len, Timeout, Sound, the sound switches, the announcement switches, the
    // audit boxes, OK, Cancel. Power and Animated are not in the chain.
    setTabOrder(Bahnen, Len);
    setTabOrder(Len, Timeout);
    setTabOrder(Timeout, Sound);
    QWidget* previous = Sound;
    for (QCheckBox* box : S) {
        setTabOrder(previous, box);
        previous = box;
    }
    for (QCheckBox* box : A) {
        setTabOrder(previous, box);
        previous = box;
    }
    for (QSpinBox* box : {AuditShort, AuditLong, AuditSilent}) {
        setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    // Bahnen is watched for focus changes and Len for key presses; both are handled in
    // eventFilter.
    Bahnen->installEventFilter(this);
    Len->installEventFilter(this);
    connect(OKBtn, &QPushButton::clicked, this, &TDlgSetup::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Sound, &QCheckBox::toggled, this, &TDlgSetup::SoundClick);

    // Here m_speechProblem is still empty, so ShowSpeechState enables the announcement switches
    // and hides SpeechInfo until SetAnnouncements provides a check.
    RetranslateUi();
}

void TDlgSetup::RetranslateUi() {
    setWindowTitle(tr("Einstellungen"));
    GroupBox1->setTitle(tr("Grundeinstellungen"));
    Label1->setText(tr("Aktive Bahnen (1-8):"));
    Label2->setText(tr("Länge der Bahn in Meter:"));
    Label3->setText(tr("Min. Rundenzeit (Sek.):"));
    Explanation[0]->setText(tr("(In dieser Zeit kann und darf"));
    Explanation[1]->setText(tr("nur ein Zieldurchlauf erfolgen."));
    Explanation[2]->setText(tr("Damit werden Doppelzählungen"));
    Explanation[3]->setText(tr("In kleineren Zeitabschnitten"));
    Explanation[4]->setText(tr("vermieden!)"));
    Power->setText(tr("Fahrstrom schalten:"));
    Animated->setText(tr("Animationseffekte:"));
    Sound->setText(tr("Sound aktiv:"));
    Details->setTitle(tr("Soundausgabe"));
    // The order must match S and TSettings::SoundEvents: text i labels S[i], which is stored in
    // SoundEvents[i].
    const std::array<QString, LaneCount> events{
        tr("Programmstart:"), tr("Programmende:"),    tr("Motoren starten:"), tr("Fehlstart:"),
        tr("Startsignal:"),   tr("Führungswechsel:"), tr("Letzte Runde:"),    tr("Abbruch:")};
    for (int i = 0; i < LaneCount; ++i)
        S[size_t(i)]->setText(events[size_t(i)]);
    Speech->setTitle(tr("Ansagen"));
    const std::array<QString, AnnouncementSettings::KindCount> spoken{
        tr("Start:"),           tr("Schnellste Runde:"), tr("Rekord:"),  tr("Führungswechsel:"),
        tr("Noch 10 Sekunden:"), tr("Laufende:"),         tr("Fehlstart:"), tr("Sieger:")};
    for (int i = 0; i < AnnouncementSettings::KindCount; ++i)
        A[size_t(i)]->setText(spoken[size_t(i)]);
    // Run again so the problem text is rebuilt in the current language.
    ShowSpeechState();
    AuditBox->setTitle(tr("Rundenprüfung"));
    AuditShortLabel->setText(tr("Zu kurz unter (% der mittleren Runde):"));
    AuditLongLabel->setText(tr("Zu lang über (% der mittleren Runde):"));
    AuditSilentLabel->setText(tr("Bahn still nach (mittleren Runden):"));
    // Only the two percentage boxes get a suffix; AuditSilent counts median laps.
    AuditShort->setSuffix(QStringLiteral(" %"));
    AuditLong->setSuffix(QStringLiteral(" %"));
    GroupBox2->setTitle(tr("Bahnfarben"));
    BoardBox->setTitle(tr("Anzeigetafel im Netz"));
    BoardOn->setText(tr("Seite anbieten"));
    BoardPortLabel->setText(tr("Port:"));
    BoardClubNetwork->setText(tr("im Clubnetz zeigen"));
    OKBtn->setText(tr("OK"));
    CancelBtn->setText(tr("Abbrechen"));
}

void TDlgSetup::SetAnnouncements(AnnouncementSettings* switches, const QString& iniPath,
                                 std::function<QString()> speechProblem) {
    // A null switches pointer hides the whole box, and FormShow and OKBtnClick then skip the
    // announcements. An empty path keeps the switches in memory without saving them.
    m_announce = switches;
    m_iniPath = iniPath;
    m_speechProblem = std::move(speechProblem);
    Speech->setVisible(switches != nullptr);
    ShowSpeechState();
}

void TDlgSetup::SetAudit(AuditSettings* audit, const QString& iniPath) {
    // Same as the announcements: null hides the box and is skipped, and an empty path changes the
    // thresholds without saving them.
    m_audit = audit;
    m_auditIniPath = iniPath;
    AuditBox->setVisible(audit != nullptr);
}

void TDlgSetup::ShowSpeechState() {
    // Without a callback there is no problem. Empty text enables the switches and hides the
    // notice; any text disables them and shows it inside the sentence.
    const QString problem = m_speechProblem ? m_speechProblem() : QString();
    for (QCheckBox* box : A)
        box->setEnabled(problem.isEmpty());
    SpeechInfo->setVisible(!problem.isEmpty());
    SpeechInfo->setText(problem.isEmpty()
                            ? QString()
                            : tr("Keine Sprachausgabe: %1 Es bleibt bei den Sounds.").arg(problem));
}

void TDlgSetup::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for example when the window is
    // restored. Only shows started by the program reload the fields, so typed values survive a
    // minimise.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

bool TDlgSetup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Bahnen) {
        if (event->type() == QEvent::FocusIn) {
            BahnenEnter();
        } else if (event->type() == QEvent::FocusOut) {
            // Checked once the field has finished losing the focus, so that
            // taking the focus back does not cross its own focus change.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Losing focus to another application, a popup or the menu bar is not leaving the
            // field, so no check runs. The queued call runs after the focus change has finished.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                reason != Qt::MenuBarFocusReason)
                QMetaObject::invokeMethod(this, &TDlgSetup::BahnenExit, Qt::QueuedConnection);
        }
    } else if (watched == Len && event->type() == QEvent::KeyPress) {
        // A true result swallows the key; false lets the field handle it.
        return LenKeyDown(static_cast<QKeyEvent*>(event));
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The cast skips watched objects that are not frames. The release must be inside the
        // panel, so pressing and then dragging off it picks nothing, as with a button.
        auto* panel = qobject_cast<QFrame*>(watched);
        if (panel &&
            panel->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            Color1Click(panel->property(TagProperty).toInt());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QColor TDlgSetup::PanelColour(int index) const {
    // The index is not checked; callers pass 0 to 7.
    return Color[size_t(index)]->palette().color(QPalette::Window);
}

void TDlgSetup::SetPanelColour(int index, const QColor& colour) {
    QPalette palette = Color[size_t(index)]->palette();
    palette.setColor(QPalette::Window, colour);
    Color[size_t(index)]->setPalette(palette);
}

void TDlgSetup::FormShow() {
    // Without a record the fields keep whatever they showed last.
    if (!m_settings)
        return;
    const TSettings& s = *m_settings;
    // Two decimals: a length of 12.5 shows as "12.50".
    Len->setText(QString::asprintf("%.2f", s.TrackLength));
    Bahnen->setText(QString::number(s.ActiveTracks));
    Timeout->setText(QString::number(s.MinLapTime));
    // Resets the fallback for a refused lane count to the stored value.
    m_enteredLanes = s.ActiveTracks;
    Power->setChecked(s.SwitchPower);
    Sound->setChecked(s.SoundActive);
    Animated->setChecked(s.Animated);
    for (int i = 0; i < LaneCount; ++i) {
        const TRaceDriverA* lane = m_lanes[size_t(i)];
        // A lane object's current colour wins over the colour stored in the record.
        SetPanelColour(i, lane ? lane->ColorTrack()
                               : TSettings::FromWinColor(s.TrackColor[size_t(i)]));
        S[size_t(i)]->setChecked(s.SoundEvents[size_t(i)]);
    }
    if (m_announce) {
        for (int i = 0; i < AnnouncementSettings::KindCount; ++i)
            A[size_t(i)]->setChecked(m_announce->On[size_t(i)]);
        ShowSpeechState();
    }
    if (m_audit) {
        AuditShort->setValue(m_audit->Thresholds.shortPercent);
        AuditLong->setValue(m_audit->Thresholds.longPercent);
        AuditSilent->setValue(m_audit->Thresholds.silentMedians);
    }
    // Ticking the box by program does not report an unchanged state.
    SoundClick();
    // Focusing Bahnen sends FocusIn, which records its value again through BahnenEnter.
    Bahnen->setFocus(Qt::OtherFocusReason);
}

void TDlgSetup::SoundClick() {
    // Also the Sound toggled slot; the signal's bool is not used, and the state is read from the
    // box.
    const bool on = Sound->isChecked();
    Details->setEnabled(on);
    for (QCheckBox* box : S)
        box->setEnabled(on);
}

void TDlgSetup::BahnenEnter() {
    // Remembers the value on entry so RefuseLaneCount can put it back.
    m_enteredLanes = IntegerValueOfText(Bahnen->text());
}

void TDlgSetup::BahnenExit() {
    // An empty field is the edit control's own refusal; a dialog closed in
    // the meantime stores nothing and needs no check.
    if (!isVisible() || !Bahnen->hasAcceptableInput())
        return;
    const int32_t lanes = IntegerValueOfText(Bahnen->text());
    // Only 0 and 9 get past the mask and fail here, since the field holds one digit.
    if (lanes >= 1 && lanes <= LaneCount)
        return;
    RefuseLaneCount();
}

void TDlgSetup::RefuseLaneCount() {
    // Restores the remembered count before refusing. The refocus that follows makes BahnenEnter
    // record the restored value.
    Bahnen->setText(QString::number(m_enteredLanes));
    refuse(Bahnen, LaneCountNotice());
}

void TDlgSetup::refuse(TMAEditEx* field, const QString& message) {
    // Beep, focus and selection come before the notice, so the operator can type over the bad
    // entry at once.
    QApplication::beep();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    ShowNotice(message);
}

bool TDlgSetup::LenKeyDown(QKeyEvent* event) {
    const QString text = event->text();
    // Editing keys and shortcuts (no printable text) work as usual.
    if (text.isEmpty() || !text.at(0).isPrint() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (text.size() == 1 && (text.at(0).isDigit() || text.at(0) == QLatin1Char('.')))
        return false;
    // A comma is turned into a full stop: typing "10,5" gives "10.5".
    if (text == QLatin1String(",")) {
        Len->insert(QStringLiteral("."));
        return true;
    }
    // Any other printable key, such as a letter, minus or space, is swallowed with a beep.
    QApplication::beep();
    return true;
}

void TDlgSetup::Color1Click(int tag) {
    // Tags outside 1 to 8 and an unset picker do nothing.
    if (tag < 1 || tag > LaneCount || !m_pickColour)
        return;
    const QColor chosen = m_pickColour(PanelColour(tag - 1), this);
    // An invalid colour means cancel. A valid one changes only the panel; the record gets it on OK
    // through PanelColour.
    if (chosen.isValid())
        SetPanelColour(tag - 1, chosen);
}

void TDlgSetup::OKBtnClick() {
    if (!m_settings)
        return;
    // Everything is checked before anything is stored: a refused entry
    // leaves the whole record as it was. OK pressed with Enter never left
    // the lane field, so its check runs here as well.
    const int32_t lanes = IntegerValueOfText(Bahnen->text());
    // Bahnen "9" or an empty field ends here with the remembered count restored and nothing
    // stored.
    if (lanes < 1 || lanes > LaneCount) {
        RefuseLaneCount();
        return;
    }
    const double length = LapLengthOfText(Len->text());
    // A text with no number reads as 0 and is accepted; only a negative value such as "-2" is
    // refused.
    if (length < 0.0) {
        refuse(Len, tr("Die Länge der Bahn kann nicht negativ sein"));
        return;
    }
    const int32_t minLapTime = IntegerValueOfText(Timeout->text());
    // Timeout takes at most two characters, so MaxMinLapTime 99 is also the most it can hold.
    if (minLapTime < 0 || minLapTime > MaxMinLapTime) {
        refuse(
            Timeout,
            tr("Die Min. Rundenzeit kann nur zwischen 0 und %1 Sekunden sein").arg(MaxMinLapTime));
        return;
    }

    TSettings& s = *m_settings;
    for (int i = 0; i < LaneCount; ++i) {
        s.SoundEvents[size_t(i)] = S[size_t(i)]->isChecked();
        // Colours are stored in the record's Windows format through ToWinColor.
        s.TrackColor[size_t(i)] = TSettings::ToWinColor(PanelColour(i));
    }
    s.ActiveTracks = lanes;
    s.TrackLength = length;
    s.MinLapTime = minLapTime;
    s.SwitchPower = Power->isChecked();
    s.SoundActive = Sound->isChecked();
    s.Animated = Animated->isChecked();
    // The switches in memory change even when no ini path was given; only the file write depends
    // on the path.
    if (m_announce) {
        for (int i = 0; i < AnnouncementSettings::KindCount; ++i)
            m_announce->On[size_t(i)] = A[size_t(i)]->isChecked();
        if (!m_iniPath.isEmpty())
            m_announce->Save(m_iniPath);
    }
    if (m_audit) {
        m_audit->Thresholds.shortPercent = AuditShort->value();
        m_audit->Thresholds.longPercent = AuditLong->value();
        m_audit->Thresholds.silentMedians = AuditSilent->value();
        if (!m_auditIniPath.isEmpty())
            m_audit->Save(m_auditIniPath);
    }
    // Closes with Accepted. The board fields are left for the caller to read.
    accept();
}
