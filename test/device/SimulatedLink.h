#pragma once

#include "device/CQorLogCtrl.h"
#include "device/CSimulatedPlatform.h"
#include "device/HDConnectionCtrl.h"
#include "device/VirtualDeviceClock.h"
#include "platform/MainThreadDispatcher.h"
#include "support/TempDir.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

// A connection controller on a simulated platform with a virtual clock and a log of its own.
struct SimulatedLink {
    explicit SimulatedLink(SimulatedPlatformOptions options = {})
    {
        MainThreadDispatcher::instance().pump();
        auto simulator = std::make_unique<CSimulatedPlatform>(clock, std::move(options));
        platform = simulator.get();
        log = std::make_unique<CQorLogCtrl>(dir.file("communication.log"), nullptr);
        ctrl = std::make_unique<HDConnectionCtrl>(std::move(simulator), clock);
        ctrl->SetLog(log.get());
    }

    // Connects and configures like every user before a measurement.
    bool prepare(std::uint16_t frequency = 100, std::uint8_t mask = 15, std::uint8_t mode = 8)
    {
        return ctrl->Connect() && ctrl->ReadEeprom() && ctrl->Identify() && ctrl->Configure(frequency, mask, 0, mode);
    }

    static QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        return MainThreadDispatcher::instance().pumpUntil(done, timeout);
    }

    bool hasLogText(const QString& text) const
    {
        for (const auto& entry : log->Entries()) {
            if (entry.Text == text)
                return true;
        }
        return false;
    }

    // The status entry itself and, right after it, its echoed line "[INFO] time - text".
    bool hasInfo(const QString& text) const
    {
        const auto& entries = log->Entries();
        for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
            if (entries[i].Tag == "INFO" && entries[i].Text == text)
                return entries[i + 1].Text.startsWith("[INFO] ") && entries[i + 1].Text.endsWith(" - " + text + "\n");
        }
        return false;
    }

    std::shared_ptr<VirtualDeviceClock> clock = std::make_shared<VirtualDeviceClock>(1'000'000);
    CSimulatedPlatform* platform = nullptr;
    TempDir dir;
    std::unique_ptr<CQorLogCtrl> log;
    std::unique_ptr<HDConnectionCtrl> ctrl;
};
