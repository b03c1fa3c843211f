/*
 * Implements the start-light bar's host on the main window, passing each call to the window's
 * shapes, lanes, settings, link, sound player or live feed. The host owns the bar and the
 * false-start dialog it creates. It forwards the link's LanesSeenChanged signal to the bar for as
 * long as it lives. It also keeps the colour of each light so it can tell the live feed how many
 * pairs are red.
 */
#include "MainAmpelHost.h"

#include "LiveRunHost.h"
#include "TAmpel.h"
#include "TFehlstDlg.h"
#include "TForm1.h"
#include "TInterfaceLink.h"
#include "TRunSequence.h"
#include "TShape.h"
#include "TSoundPlayer.h"

#include <QLabel>
#include <QToolButton>
#include <array>

MainAmpelHost::MainAmpelHost(TForm1& form) : m_form(form) {
    m_ampel = new TAmpel(*this, &form);
    m_fehlstDlg = new TFehlstDlg(&form);
    m_lanesSeen = QObject::connect(form.Link, &TInterfaceLink::LanesSeenChanged, m_ampel,
                                   &TAmpel::LanesSeenChanged);
}

MainAmpelHost::~MainAmpelHost() {
    // Disconnected before the bar is deleted, so no late signal reaches it.
    QObject::disconnect(m_lanesSeen);
    // The dialogs are children of the window; delete them before the window
    // goes so that none outlives this host.
    delete m_ampel;
    delete m_fehlstDlg;
}

void MainAmpelHost::SetShapeColour(int index, const QColor& colour) {
    if (index < 0 || index >= ShapeCount)
        return;
    m_form.Shape[size_t(index)]->SetBrushColor(colour);
    // The board shows how many pairs (one above the other) are red.
    m_colours[size_t(index)] = colour;
    int lit = 0;
    // Light i pairs with light i + 5, so with lights 0, 5, 1 and 6 red, lit is 2. A light never
    // set holds an invalid colour, which is not red.
    for (int i = 0; i < ShapeCount / 2; ++i)
        lit += m_colours[size_t(i)] == Qt::red && m_colours[size_t(i + 5)] == Qt::red;
    if (m_form.LiveFeed)
        m_form.LiveFeed->StartLights(lit);
}

void MainAmpelHost::SetLightColour(const QColor& colour) {
    m_form.SetLightColour(colour);
}

TRaceDriverA& MainAmpelHost::Lane(int index) {
    return *m_form.Track[size_t(index)];
}

int MainAmpelHost::LanesInUse() const {
    return m_form.LanesInUse;
}

bool MainAmpelHost::SwitchPower() const {
    return m_form.Settings.SwitchPower;
}

int32_t MainAmpelHost::MinLapTime() const {
    return m_form.Settings.MinLapTime;
}

bool MainAmpelHost::SoundSwitchOn(SoundSwitch which) const {
    // The switches are numbered from 1 and the array from 0.
    return m_form.Settings.SoundEvents[size_t(int(which) - 1)];
}

void MainAmpelHost::HideMarkers() {
    m_form.ViewFirst->hide();
    m_form.ViewBest->hide();
}

void MainAmpelHost::SetPowerButtonEnabled(bool enabled) {
    m_form.Power->setEnabled(enabled);
}

void MainAmpelHost::ResetRaceDisplay(bool clearTotals) {
    m_form.Run->ResetRaceDisplay(clearTotals);
}

void MainAmpelHost::TogglePower() {
    m_form.Fahrstroman1Click();
}

TAmpelPlacement MainAmpelHost::Placement() const {
    TAmpelPlacement p;
    p.WindowFrame = m_form.frameGeometry();
    p.ClientHeight = m_form.height();
    // Panel1's corner is mapped into window coordinates, so the rectangle is relative to the
    // window.
    p.LightPanel = QRect(m_form.Panel1->mapTo(&m_form, QPoint(0, 0)), m_form.Panel1->size());
    return p;
}

void MainAmpelHost::RelaysOff(uint8_t mask) {
    m_form.Link->RelaysOff(mask);
}

uint8_t MainAmpelHost::LanesSeen() const {
    return m_form.Link->LanesSeen;
}

void MainAmpelHost::ClearLanesSeen() {
    // Bytes already read but not yet handed over belong before the clear.
    m_form.Link->InterfaceReceiveData();
    m_form.Link->LanesSeen = 0;
}

void MainAmpelHost::PlaySound(const QString& file) {
    m_form.MediaPlayer1->PlaySound(file);
}

bool MainAmpelHost::ShowFalseStartDialog(uint8_t falseStartLanes) {
    m_form.Run->AnnounceFalseStart(falseStartLanes);
    std::array<bool, TFehlstDlg::LaneCount> aktiv{};
    // One active flag per lane of the dialog, read just before it opens.
    for (size_t i = 0; i < aktiv.size(); ++i)
        aktiv[i] = m_form.Track[i]->Aktiv();
    if (m_form.LiveFeed)
        m_form.LiveFeed->FalseStart(falseStartLanes);
    return m_fehlstDlg->Execute(falseStartLanes, m_form.LanesInUse, aktiv);
}
