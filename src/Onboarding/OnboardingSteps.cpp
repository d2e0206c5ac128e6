/*
 * Answers what the footer and the view need to know about a step. The functions keep no state, so
 * the caller holds the step and passes it in each time.
 */
#include "Onboarding/OnboardingSteps.h"

#include <algorithm>

namespace OnboardingSteps {

OnboardingPage page(int step)
{
    switch (step) {
    case 0: return OnboardingPage::welcome;
    case 1: return OnboardingPage::reach;
    case 2: return OnboardingPage::tools;
    case 3: return OnboardingPage::look;
    default: return OnboardingPage::ready;
    }
}

bool showsBack(int step)
{
    return step >= 1;
}

QString mainTitle(int step)
{
    return finishes(step) ? QStringLiteral("Get Started") : QStringLiteral("Continue");
}

bool finishes(int step)
{
    return step == last;
}

double dotOpacity(int step, int dot)
{
    return dot == step ? 0.65 : 0.16;
}

int next(int step)
{
    // Continue on step 4 stays at 4, as back() stays at 0.
    return std::clamp(step + 1, 0, last);
}

int back(int step)
{
    return std::clamp(step - 1, 0, last);
}

} // namespace OnboardingSteps
