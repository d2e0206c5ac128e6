#pragma once

#include <QString>

// The five pages of the tour and what the footer shows on each. Pure: the view keeps the step.
enum class OnboardingPage { welcome, reach, tools, look, ready };

namespace OnboardingSteps {

inline constexpr int count = 5;
inline constexpr int last = count - 1;

// The page of `step`; a step outside 0 … 3 shows the last page.
OnboardingPage page(int step);
// "Back" shows from the second page on.
bool showsBack(int step);
// The main button's label: "Get Started" on the last page, "Continue" elsewhere.
QString mainTitle(int step);
// Whether the main button ends the tour (else it moves on by one).
bool finishes(int step);
// The page dots: the current one brighter than the rest.
double dotOpacity(int step, int dot);
// The step after "Continue" or "Back": one further, never leaving 0 … last.
int next(int step);
int back(int step);

} // namespace OnboardingSteps
