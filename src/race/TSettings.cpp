#include "TSettings.h"

#include "CheckedFileSave.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {
// Byte offsets of the fields in the record.
enum Offset : int {
    OffComPort = 0,
    OffSensitivity = 4,
    OffSwitchPower = 6,
    OffReserved7 = 7,
    OffSoundActive = 8,
    OffTrackLength = 16,
    OffLanguage = 24,
    OffActiveTracks = 28,
    OffMinLapTime = 32,
    OffTrackColor = 36,
    OffAnimated = 68,
    OffSoundEvents = 69,
    OffAutoRestart = 112,
    OffAutoRestartDelay = 116,
    OffWindowLeft = 120,
    OffWindowTop = 124,
    OffWindowWidth = 128,
    OffWindowHeight = 132,
    OffWindowState = 136,
    OffLaneChangeOff = 140,
};

// The one list of the fields and their offsets, for reading and writing
// alike. `visit` is called with (offset, field) for every field.
template <class Record, class Visitor> void forEachField(Record& s, Visitor&& visit) {
    visit(OffComPort, s.ComPort);
    visit(OffSensitivity, s.Sensitivity);
    visit(OffSwitchPower, s.SwitchPower);
    visit(OffSoundActive, s.SoundActive);
    visit(OffTrackLength, s.TrackLength);
    visit(OffLanguage, s.Language);
    visit(OffActiveTracks, s.ActiveTracks);
    visit(OffMinLapTime, s.MinLapTime);
    for (int i = 0; i < 8; ++i)
        visit(OffTrackColor + 4 * i, s.TrackColor[i]);
    visit(OffAnimated, s.Animated);
    for (int i = 0; i < 8; ++i)
        visit(OffSoundEvents + i, s.SoundEvents[i]);
    visit(OffAutoRestart, s.AutoRestart);
    visit(OffAutoRestartDelay, s.AutoRestartDelay);
    visit(OffWindowLeft, s.WindowLeft);
    visit(OffWindowTop, s.WindowTop);
    visit(OffWindowWidth, s.WindowWidth);
    visit(OffWindowHeight, s.WindowHeight);
    visit(OffWindowState, s.WindowState);
    visit(OffLaneChangeOff, s.LaneChangeOff);
}

// Writes fields into a copy of the loaded image, so reserved bytes stay.
class Writer {
public:
    explicit Writer(const QByteArray& image) : m_loaded(image), m_out(image) {}
    void operator()(int off, int32_t v) { qToLittleEndian<qint32>(v, at(off)); }
    void operator()(int off, uint8_t v) { m_out[off] = static_cast<char>(v); }
    // A true that was loaded as some other non-zero byte is written back as
    // that byte.
    void operator()(int off, bool v) {
        if (!v)
            m_out[off] = 0;
        else if (m_loaded[off] == 0)
            m_out[off] = 1;
    }
    void operator()(int off, double v) {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        qToLittleEndian<quint64>(bits, at(off));
    }
    QByteArray bytes() const { return m_out; }

private:
    uchar* at(int off) { return reinterpret_cast<uchar*>(m_out.data()) + off; }
    const QByteArray& m_loaded;
    QByteArray m_out;
};

class Reader {
public:
    explicit Reader(const QByteArray& image) : m_in(image) {}
    void operator()(int off, int32_t& v) const { v = qFromLittleEndian<qint32>(at(off)); }
    void operator()(int off, uint8_t& v) const { v = static_cast<uint8_t>(m_in[off]); }
    void operator()(int off, bool& v) const { v = m_in[off] != 0; }
    void operator()(int off, double& v) const {
        const quint64 bits = qFromLittleEndian<quint64>(at(off));
        std::memcpy(&v, &bits, sizeof v);
    }

private:
    const uchar* at(int off) const {
        return reinterpret_cast<const uchar*>(m_in.constData()) + off;
    }
    const QByteArray& m_in;
};
} // namespace

void TSettings::Preset(int32_t firstFreePort) {
    const TSettings defaults;
    ComPort = firstFreePort;
    Sensitivity = defaults.Sensitivity;
    SwitchPower = defaults.SwitchPower;
    m_image[OffReserved7] = 0;
    TrackLength = defaults.TrackLength;
    Language = defaults.Language;
    ActiveTracks = defaults.ActiveTracks;
    MinLapTime = defaults.MinLapTime;
    Animated = defaults.Animated;
    TrackColor = defaults.TrackColor;
    SoundEvents = defaults.SoundEvents;
    AutoRestart = defaults.AutoRestart;
    AutoRestartDelay = defaults.AutoRestartDelay;
    LaneChangeOff = defaults.LaneChangeOff;
}

QByteArray TSettings::ToBytes() const {
    Writer writer(m_image);
    forEachField(*this, writer);
    return writer.bytes();
}

void TSettings::FromBytes(const QByteArray& bytes) {
    QByteArray image = ToBytes();
    image.replace(0, std::min<qsizetype>(bytes.size(), Size), bytes.left(Size));
    forEachField(*this, Reader(image));
    m_image = image;
}

bool TSettings::ReplaceOutOfRange() {
    const TSettings defaults;
    bool replaced = false;
    auto repair = [&replaced](auto& field, bool bad, auto value) {
        if (bad) {
            field = value;
            replaced = true;
        }
    };
    repair(ActiveTracks, ActiveTracks < 1 || ActiveTracks > 8, defaults.ActiveTracks);
    repair(Language, Language < 0 || Language > 2, defaults.Language);
    repair(Sensitivity, Sensitivity > 7, defaults.Sensitivity);
    repair(MinLapTime, MinLapTime < 0 || MinLapTime > 99, defaults.MinLapTime);
    repair(TrackLength, !std::isfinite(TrackLength) || TrackLength < 0, defaults.TrackLength);
    // The program never writes these; a damaged file must not bring a
    // negative countdown or an unknown window state into it.
    repair(AutoRestartDelay, AutoRestartDelay < 0, defaults.AutoRestartDelay);
    repair(WindowState, WindowState < 0 || WindowState > 2, defaults.WindowState);
    return replaced;
}

void TSettings::ValidatePort(const std::array<bool, 4>& freePorts, int32_t firstFreePort) {
    if (ComPort < 0 || ComPort > 3 || !freePorts[static_cast<size_t>(ComPort)])
        ComPort = firstFreePort;
}

bool TSettings::Load(const QString& path, const std::array<bool, 4>& freePorts,
                     int32_t firstFreePort) {
    Preset(firstFreePort);
    QFile file(path);
    const bool read = file.open(QIODevice::ReadOnly);
    if (read)
        FromBytes(file.read(Size));
    ReplaceOutOfRange();
    ValidatePort(freePorts, firstFreePort);
    return read;
}

bool TSettings::Save(const QString& path) const {
    // Written beside the old file and renamed over it once complete and
    // on the disk, so a crash or a full disk never leaves a damaged record
    // behind. Where the folder takes no new file but the file itself may be
    // written, it is overwritten in place rather than not at all: the record
    // keeps its size, so that needs no new room on the disk.
    return CheckedFileSave::Write(path, ToBytes(), nullptr,
                                  CheckedFileSave::Fallback::InPlaceWhenFolderLocked);
}

QString TSettings::FilePath(const QString& workingDir) {
    return QDir(workingDir).filePath(QStringLiteral("Kartello.cfg"));
}

QColor TSettings::FromWinColor(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

int32_t TSettings::ToWinColor(const QColor& colour) {
    return colour.red() | colour.green() << 8 | colour.blue() << 16;
}
