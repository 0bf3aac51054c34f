#include "device/HDConnectionData.h"

#include <mutex>

HDConnectionData::HDConnectionData() = default;

std::uint32_t HDConnectionData::TimeOfIndex(std::int32_t index) const
{
    if (SampleRate == 0 || index < 0)
        return 0;
    return static_cast<std::uint32_t>(static_cast<double>(index) * 1000.0 / SampleRate);
}

bool HDConnectionData::ParsePacket()
{
    if (Buffer[1] != 6)
        return false;
    std::lock_guard lock(*this);
    if (ActiveChannels.empty())
        return false;
    const auto length = static_cast<std::int32_t>(Channels[static_cast<std::size_t>(ActiveChannels.front())].size());
    if (length == 0)
        return false;
    const std::size_t channels = ActiveChannels.size();
    const std::uint8_t* samples = Buffer.data() + 3;
    for (std::size_t set = 0; set < SamplesPerPacket; ++set) {
        if (++RingIndex >= length)
            RingIndex = 0;
        for (std::size_t j = 0; j < channels; ++j) {
            const std::uint8_t* sample = samples + 2 * (set * channels + j);
            Channels[static_cast<std::size_t>(ActiveChannels[j])][static_cast<std::size_t>(RingIndex)] =
                static_cast<std::uint16_t>(sample[0] << 8 | sample[1]);
        }
    }
    return true;
}

bool HDConnectionData::GetLatest(std::uint32_t& timeMs, std::uint16_t values[kChannelCount])
{
    std::lock_guard lock(*this);
    if (RingIndex < 0 || static_cast<std::size_t>(RingIndex) >= Channels[0].size())
        return false;
    timeMs = TimeOfIndex(RingIndex);
    for (std::size_t c = 0; c < kChannelCount; ++c)
        values[c] = Channels[c][static_cast<std::size_t>(RingIndex)];
    return true;
}

bool HDConnectionData::SetWantedTime(std::uint32_t ms)
{
    std::lock_guard lock(*this);
    WantedMs = ms;
    return true;
}

void HDConnectionData::SetStarted(bool started)
{
    std::lock_guard lock(*this);
    Started = started;
}
