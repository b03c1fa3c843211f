// Any file content as the settings record: after loading every field the
// program relies on is in range, and what is saved loads back the same.
#include "FuzzInput.h"

#include "TSettings.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte chooses the ports found free at start-up.
    const std::array<bool, 4> free{bool(data[0] & 1), bool(data[0] & 2), bool(data[0] & 4),
                                   bool(data[0] & 8)};
    int32_t firstFree = -1;
    for (int n = 0; n < 4 && firstFree < 0; ++n)
        if (free[size_t(n)])
            firstFree = n;

    TSettings s;
    s.Preset(firstFree);
    s.FromBytes(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    s.ReplaceOutOfRange();
    s.ValidatePort(free, firstFree);

    FUZZ_REQUIRE(s.ComPort == firstFree ||
                 (s.ComPort >= 0 && s.ComPort <= 3 && free[size_t(s.ComPort)]));
    FUZZ_REQUIRE(s.Sensitivity <= 7);
    FUZZ_REQUIRE(std::isfinite(s.TrackLength) && s.TrackLength >= 0);
    FUZZ_REQUIRE(s.Language >= 0 && s.Language <= 2);
    FUZZ_REQUIRE(s.ActiveTracks >= 1 && s.ActiveTracks <= 8);
    FUZZ_REQUIRE(s.MinLapTime >= 0 && s.MinLapTime <= 99);
    FUZZ_REQUIRE(s.AutoRestartDelay >= 0);
    FUZZ_REQUIRE(s.WindowState >= 0 && s.WindowState <= 2);

    const QByteArray saved = s.ToBytes();
    FUZZ_REQUIRE(saved.size() == TSettings::Size);
    TSettings again;
    again.FromBytes(saved);
    FUZZ_REQUIRE(!again.ReplaceOutOfRange());
    FUZZ_REQUIRE(again.ToBytes() == saved);
    return 0;
}
