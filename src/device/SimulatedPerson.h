#pragma once

#include <mutex>
#include <vector>

// What the simulated person on the simulated platform does from a given moment on.
enum class PersonAction { Sway, StandStill, LeanForward, LeanBackward, LeanLeft, LeanRight, StepOff };

// A person standing on the simulated platform: a smooth, scripted sway of the centre of pressure
// around the platform's centre, a body weight, and cued changes (lean in a direction for a
// limits-of-stability test, stand still for zeroing, step off). Changes blend in over one second,
// so forces never jump. Positive y is forward, positive x is to the person's right.
class SimulatedPerson {
public:
    struct Posture {
        double CopX = 0;  // millimetres
        double CopY = 0;
        double WeightGrams = 0;  // weight on the platform
    };

    explicit SimulatedPerson(double weightGrams = 75000.0);

    void SetWeightGrams(double grams);
    double WeightGrams() const;
    // From `atSeconds` on (the simulator's time) the person does `action`.
    void Cue(PersonAction action, double atSeconds);
    Posture At(double seconds) const;

    // How far each lean takes the centre of pressure, millimetres.
    static constexpr double kLeanForwardMm = 90.0;
    static constexpr double kLeanBackwardMm = 60.0;
    static constexpr double kLeanSidewaysMm = 85.0;
    static constexpr double kBlendSeconds = 1.0;

private:
    struct Target {
        double OffsetX = 0;
        double OffsetY = 0;
        double SwayScale = 1;
        double WeightScale = 1;
    };
    struct CueEntry {
        double AtSeconds;
        Target From;
        Target To;
    };

    static Target targetOf(PersonAction action);
    Target targetAtLocked(double seconds) const;

    mutable std::mutex mutex_;
    double weightGrams_;
    std::vector<CueEntry> cues_;
};
