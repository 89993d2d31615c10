/*
 * Gives the tests a pose of position and heading, plus gtest assertion helpers for near-equality.
 * PoseNear compares a whole pose and PointNear only a position, each axis separately against the
 * same absolute tolerance of 1e-9 by default. On failure they print both values at 17 significant
 * digits along with the tolerance.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>

// Position and heading reported by the animator, with a near-equality
// assertion that prints both sides and the tolerance when it fails.
struct TestPose {
    double X = 0.0;
    double Y = 0.0;
    double Rotation = 0.0;
};

inline std::ostream& operator<<(std::ostream& out, const TestPose& pose) {
    // Seventeen significant digits show enough of each double to tell apart values that a failed
    // near-comparison found different.
    return out << std::setprecision(17) << "(X " << pose.X << ", Y " << pose.Y << ", Rotation "
               << pose.Rotation << ")";
}

inline testing::AssertionResult PoseNear(const TestPose& actual, const TestPose& expected,
                                         double tolerance = 1e-9) {
    // Each component is checked on its own, so the tolerance bounds each axis and not the distance
    // between the points.
    if (std::abs(actual.X - expected.X) <= tolerance && std::abs(actual.Y - expected.Y) <= tolerance &&
        std::abs(actual.Rotation - expected.Rotation) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "expected " << expected << "\n     got " << actual
                                       << "\n  (tolerance " << tolerance << ")";
}

inline testing::AssertionResult PointNear(double x, double y, double expectedX, double expectedY,
                                          double tolerance = 1e-9) {
    if (std::abs(x - expectedX) <= tolerance && std::abs(y - expectedY) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << std::setprecision(17) << "expected (" << expectedX << ", "
                                       << expectedY << ")\n     got (" << x << ", " << y
                                       << ")\n  (tolerance " << tolerance << ")";
}
