#pragma once

#include <QColor>
#include "AnnouncementSettings.h"
#include "AuditSettings.h"
#include "TDialogBase.h"
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QSpinBox;
class TMAEditEx;
class TRaceDriverA;
struct TSettings;

// The general settings: lanes in use, lap length, minimum lap time, sound
// with one switch per sound event, and the eight lane colours.
//
// The main window creates it once and hands over its settings record, its
// lanes (whose current colours the colour panels start from) and its track
// power toggle. Every showing reloads the fields from the record; only OK
// writes them back, so Cancel (or a colour picked and then cancelled) leaves
// the record as it was. What the new values mean for the race display is
// the main window's business after OK.
//
// Entries the program cannot work with are refused with a beep, a notice and
// the focus back on the field, and nothing is stored: a lane count outside 1
// to 8 (also when the field is left), a negative lap length, a minimum lap
// time outside 0 to 99 seconds.
class TDlgSetup : public TDialogBase {
    Q_OBJECT

public:
    static constexpr int LaneCount = 8;
    static constexpr int32_t MaxMinLapTime = 99;

    // Asks the operator for a colour, starting from `initial`; an invalid
    // colour means the choice was cancelled.
    using ColourPicker = std::function<QColor(const QColor& initial, QWidget* parent)>;

    explicit TDlgSetup(QWidget* parent = nullptr);

    // The record the dialog shows and, on OK, changes. Must be set before the
    // first showing.
    void SetSettings(TSettings* settings) { m_settings = settings; }
    // The eight lanes by index; the colour panels start from their colours.
    // Without them the colours come from the record.
    void SetLanes(const std::array<TRaceDriverA*, LaneCount>& lanes) { m_lanes = lanes; }
    // The main window's track power toggle, run by F4.
    // Replaces the system's colour dialog (tests).
    void SetColourPicker(ColourPicker picker) { m_pickColour = std::move(picker); }

    // The switches of the spoken announcements, shown beside the sound
    // switches and written to `iniPath` on OK (the 144-byte record has no
    // room for them). `speechProblem` giving text: there is no speech engine,
    // and the dialog says so instead of offering switches that do nothing.
    // It is asked at every showing: the engine may still be starting when
    // the dialog is made.
    void SetAnnouncements(AnnouncementSettings* switches, const QString& iniPath,
                          std::function<QString()> speechProblem);

    // The lap audit's thresholds, shown next to the announcements and
    // written to `iniPath` on OK.
    void SetAudit(AuditSettings* audit, const QString& iniPath);

    // The colour a panel shows now (index 0 to 7).
    QColor PanelColour(int index) const;

    // Event handlers, public so that the operator's paths can be driven directly.
    void FormShow();
    void OKBtnClick();
    // A click on a colour panel; `tag` 1 to 8 names the lane.
    void Color1Click(int tag);
    void BahnenEnter();
    void BahnenExit();
    // The lap-length filter: true when the key was dealt with here.
    bool LenKeyDown(QKeyEvent* event);
    void SoundClick();

    // The controls.
    QGroupBox* GroupBox1;
    QLabel* Label1;
    TMAEditEx* Bahnen;
    QLabel* Label2;
    TMAEditEx* Len;
    QLabel* Label3;
    TMAEditEx* Timeout;
    std::array<QLabel*, 5> Explanation; // Label4 to Label8
    QCheckBox* Power;
    QCheckBox* Animated;
    QCheckBox* Sound;
    QGroupBox* Details;
    std::array<QCheckBox*, LaneCount> S; // S1 to S8
    QGroupBox* Speech;                    // "Ansagen"
    std::array<QCheckBox*, AnnouncementSettings::KindCount> A; // one per announcement
    QLabel* SpeechInfo;                   // why nothing can be spoken
    QGroupBox* AuditBox;                  // "Rundenprüfung"
    QLabel* AuditShortLabel;
    QSpinBox* AuditShort;                 // per cent of the median lap
    QLabel* AuditLongLabel;
    QSpinBox* AuditLong;
    QLabel* AuditSilentLabel;
    QSpinBox* AuditSilent;                // median laps without a pass
    QGroupBox* GroupBox2;
    std::array<QLabel*, LaneCount> ColorLabel; // Label9 to Label16
    std::array<QFrame*, LaneCount> Color;      // Color1 to Color8
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    // The board on the club's network: kept in Kartello.ini, not in the
    // settings record; the main window fills them and reads them after OK.
    QGroupBox* BoardBox;
    QCheckBox* BoardOn;
    QLabel* BoardPortLabel;
    QSpinBox* BoardPort;
    QCheckBox* BoardClubNetwork;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RetranslateUi() override;
    void SetPanelColour(int index, const QColor& colour);
    // Restores the lane count remembered on entering the field.
    void RefuseLaneCount();
    void refuse(TMAEditEx* field, const QString& message);

    TSettings* m_settings = nullptr;
    std::array<TRaceDriverA*, LaneCount> m_lanes{};
    ColourPicker m_pickColour;
    int32_t m_enteredLanes = 0; // lane count when Bahnen was entered
    AnnouncementSettings* m_announce = nullptr;
    QString m_iniPath;
    std::function<QString()> m_speechProblem;
    AuditSettings* m_audit = nullptr;
    QString m_auditIniPath;
    // Shows whether an engine is there, with its problem.
    void ShowSpeechState();
};
