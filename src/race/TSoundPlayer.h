#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The main window's sound output: short WAV cues from the folder "Sound" below the
// working directory. Playing never blocks; a new sound cuts off the one still playing.
// Without an audio device, with sound switched off or with a missing or broken file the
// player simply stays silent: a sound never stops a race.
class TSoundPlayer : public QObject {
    Q_OBJECT
public:
    // Where the sound ends up: the loudspeaker in the program, a recorder in tests.
    class Output {
    public:
        virtual ~Output() = default;
        // Starts the file and returns at once, stopping whatever was playing.
        virtual void Play(const QString& path) = 0;
        virtual void Stop() = 0;
    };

    // The eight event switches of the settings, in their stored order (S1 to S8).
    enum class Event : int {
        ProgramStart = 0,
        ProgramEnd,
        StartEngine,
        FalseStart,
        StartSignal,
        LeaderChange,
        LastLap,
        Cancel,
    };
    static constexpr int EventCount = 8;

    // The moments at which the program plays a sound.
    enum class Cue {
        Intro,          // main window first shown
        Goodbye,        // program end (use PlayGoodbye for its wait)
        Training,       // a training run starts
        Engine,         // the start-light bar appears
        Countdown,      // the start-light countdown reaches ten seconds (no switch)
        RedLight,       // each pair of red start lights
        StartGiven,     // the light sequence has ended: go
        FalseStart,     // a car crossed its sensor during the light sequence
        StartCancelled, // the operator cancelled a start
        LeaderChange,   // a new leader during a heat (never in training)
        LastTenSeconds, // the last ten seconds of a heat begin
    };

    // How long the program end waits so that the goodbye sound can be heard.
    static constexpr int GoodbyeWaitMs = 2000;

    // Plays through the system's default audio output; silent for good when the system
    // reports no output device at construction.
    explicit TSoundPlayer(const QString& workingDir, QObject* parent = nullptr);
    // Plays through the given output; waveDevicePresent stands for what the system reports.
    TSoundPlayer(const QString& workingDir, std::unique_ptr<Output> output, bool waveDevicePresent,
                 QObject* parent = nullptr);
    ~TSoundPlayer() override;

    // The loudspeaker output the first constructor uses (a QSoundEffect).
    static std::unique_ptr<Output> SpeakerOutput();
    // True when the system has at least one audio output device.
    static bool DetectWaveDevice();

    bool WaveDevicePresent() const { return m_waveDevicePresent; }
    QString SoundFolder() const { return m_soundFolder; }

    // Where the switches are read, on every call, so that a change in the settings
    // dialog counts at once. Until set, sound is off.
    void SetSwitches(std::function<bool()> soundActive, std::function<bool(Event)> eventOn);
    // Reads the switches straight from a settings record with the fields SoundActive and
    // SoundEvents[8]; the record must outlive the player.
    template <class Settings> void BindSettings(const Settings& settings) {
        SetSwitches([&settings] { return settings.SoundActive != 0; },
                    [&settings](Event e) { return settings.SoundEvents[int(e)] != 0; });
    }

    // Told the path of every sound that starts playing (the announcer waits for its end
    // before it speaks).
    void SetStartedHandler(std::function<void(const QString& path)> handler) {
        m_started = std::move(handler);
    }

    // Replaces the wait of PlayGoodbye (tests); the default waits in a local event loop.
    void SetWaiter(std::function<void(int ms)> waiter);

    // Plays one file of the sound folder, if a device is present and sound is active.
    // Returns at once. The sound still playing is cut off even when the new file is missing
    // or not a complete PCM WAV file (such a file is never handed to the output).
    void PlaySound(const QString& name);
    // Plays the file of a cue when the cue's event switch is on (or the cue has none).
    void PlayCue(Cue cue);
    // The program end: plays "Goodbye.wav" when its switch is on and waits GoodbyeWaitMs
    // in an event loop while it sounds. Nothing is played afterwards.
    void PlayGoodbye();

    // The file a cue plays and the event switch that enables it (none for Countdown).
    static QString CueFile(Cue cue);
    static bool CueHasSwitch(Cue cue);
    static Event CueSwitch(Cue cue);

private:
    bool Start(const QString& name); // true when a sound was handed to the output
    bool SoundActive() const;
    bool EventOn(Event e) const;

    std::unique_ptr<Output> m_output;
    bool m_waveDevicePresent = false;
    bool m_finished = false; // the goodbye has been played: stay silent
    QString m_soundFolder;
    std::function<bool()> m_soundActive;
    std::function<bool(Event)> m_eventOn;
    std::function<void(int)> m_waiter;
    std::function<void(const QString&)> m_started;
};
