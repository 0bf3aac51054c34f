#include "device/SimulatedPerson.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

double smoothStep(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// Quiet standing: a few incommensurate slow oscillations, a few millimetres each.
void swayAt(double t, double& x, double& y)
{
    x = 4.0 * std::sin(kTwoPi * 0.31 * t) + 2.5 * std::sin(kTwoPi * 0.73 * t + 1.0) +
        1.2 * std::sin(kTwoPi * 1.37 * t + 2.0);
    y = 5.0 * std::sin(kTwoPi * 0.23 * t + 0.5) + 3.0 * std::sin(kTwoPi * 0.61 * t + 2.0) +
        1.5 * std::sin(kTwoPi * 1.13 * t);
}

}  // namespace

SimulatedPerson::SimulatedPerson(double weightGrams) : weightGrams_(weightGrams) {}

void SimulatedPerson::SetWeightGrams(double grams)
{
    std::lock_guard lock(mutex_);
    weightGrams_ = grams;
}

double SimulatedPerson::WeightGrams() const
{
    std::lock_guard lock(mutex_);
    return weightGrams_;
}

SimulatedPerson::Target SimulatedPerson::targetOf(PersonAction action)
{
    Target target;
    switch (action) {
    case PersonAction::Sway:
        break;
    case PersonAction::StandStill:
        target.SwayScale = 0;
        break;
    case PersonAction::LeanForward:
        target.OffsetY = kLeanForwardMm;
        break;
    case PersonAction::LeanBackward:
        target.OffsetY = -kLeanBackwardMm;
        break;
    case PersonAction::LeanLeft:
        target.OffsetX = -kLeanSidewaysMm;
        break;
    case PersonAction::LeanRight:
        target.OffsetX = kLeanSidewaysMm;
        break;
    case PersonAction::StepOff:
        target.WeightScale = 0;
        target.SwayScale = 0;
        break;
    }
    return target;
}

SimulatedPerson::Target SimulatedPerson::targetAtLocked(double seconds) const
{
    Target current;
    for (const auto& cue : cues_) {
        if (cue.AtSeconds > seconds)
            break;
        const double blend = smoothStep((seconds - cue.AtSeconds) / kBlendSeconds);
        current.OffsetX = cue.From.OffsetX + (cue.To.OffsetX - cue.From.OffsetX) * blend;
        current.OffsetY = cue.From.OffsetY + (cue.To.OffsetY - cue.From.OffsetY) * blend;
        current.SwayScale = cue.From.SwayScale + (cue.To.SwayScale - cue.From.SwayScale) * blend;
        current.WeightScale = cue.From.WeightScale + (cue.To.WeightScale - cue.From.WeightScale) * blend;
    }
    return current;
}

void SimulatedPerson::Cue(PersonAction action, double atSeconds)
{
    std::lock_guard lock(mutex_);
    // Cues stay in time order; a cue before later ones replaces them.
    cues_.erase(std::remove_if(cues_.begin(), cues_.end(), [&](const CueEntry& cue) { return cue.AtSeconds >= atSeconds; }),
                cues_.end());
    cues_.push_back({atSeconds, targetAtLocked(atSeconds), targetOf(action)});
}

SimulatedPerson::Posture SimulatedPerson::At(double seconds) const
{
    std::lock_guard lock(mutex_);
    const Target target = targetAtLocked(seconds);
    double swayX = 0;
    double swayY = 0;
    swayAt(seconds, swayX, swayY);
    Posture posture;
    posture.CopX = target.OffsetX + target.SwayScale * swayX;
    posture.CopY = target.OffsetY + target.SwayScale * swayY;
    // Breathing and small shifts make the load vary by a few grams.
    posture.WeightGrams = target.WeightScale * weightGrams_ * (1.0 + 0.002 * std::sin(kTwoPi * 0.25 * seconds));
    return posture;
}
