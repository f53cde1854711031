#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::Evaluate;

namespace {
const Ease kAll[] = {Ease::Linear, Ease::OutQuad,   Ease::OutBack,
                     Ease::InBack, Ease::OutBounce, Ease::InOutSine};
}

TEST(Ease, EveryCurveStartsAndEndsExactlyAndClampsOutsideTheRange) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
        // Continuous up to the ends: no jump in the last or first step of a tween.
        EXPECT_NEAR(Evaluate(e, 1e-4f), 0.0f, 1e-3f);
        EXPECT_NEAR(Evaluate(e, 1.0f - 1e-4f), 1.0f, 1e-3f);
    }
}

TEST(Ease, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        // The back curves overshoot by about a tenth.
        {Ease::OutBack, 0.6f, 1.0994f},
        {Ease::InBack, 0.4f, -0.0994f},
        // Bounce touches the ground at the ends of its arcs.
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 2.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 1.5f / 2.75f, 0.75f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-3f)
            << static_cast<int>(c.ease) << " at " << c.t;
}
