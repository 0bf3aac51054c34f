#pragma once

#include "core/CQorBResult.h"

#include <QString>
#include <memory>
#include <vector>

class CQorBTest;

// The quick results written with every stored test: one result record per performance, computed at
// once from the recorded series, before any analysis view is opened. Sway performances get the
// sway measures and the Romberg quotient; the leaning performances of a limits-of-stability test
// get their lean angle. The calculator holds no data, so any thread may use it.
class CQuickResultsCtrl {
public:
    // The sway results of the performance at `position` (its 0-based place in the test). `current`,
    // `previous` and `next` are the performance-type names of this, the preceding and the following
    // protocol step as stored (empty where there is none); the Romberg quotient pairs an eyes-open
    // step with the eyes-closed step right after it. Null for a position outside the test, and when
    // the partner of a Romberg pair has no samples.
    std::unique_ptr<CQorBResult> ComputeSwayResults(CQorBTest* test, unsigned position, QString current,
                                                    QString previous, QString next) const;

    // The lean angle of the leaning performance at `position`: forward, rearward, leftward and
    // rightward for positions 0 to 3, none after them. `typeName` is not used; the direction comes
    // from the position. Null for a position outside the test.
    std::unique_ptr<CQorBResult> ComputeLoSResults(CQorBTest* test, unsigned position, QString typeName) const;

    // Statistics of both series, then both centred on their means (so callers pass copies), then the
    // full-resolution trace length and the 90 % ellipse area of the centred trace. Returns the
    // ellipse routine's status; when no ellipse is formed `area` keeps its value. Series of unequal
    // length are cut to the shorter one first.
    int ComputeTraceParameters(double& area, double& traceLength, double& xStd, double& xMax, double& xMin,
                               double& xMean, double& yStd, double& yMax, double& yMin, double& yMean,
                               std::vector<double>& x, std::vector<double>& y) const;

    // The ellipse area of a copy of the two series (0 when no ellipse is formed).
    double EllipseAreaOf(std::vector<double> x, std::vector<double> y) const;
};

// The process's one calculator, created on the first call.
CQuickResultsCtrl* GetQuickResultsCtrl();
