#pragma once

#include <QLoggingCategory>

// quillbay.onboarding: the tour window opening and closing (info); its first frame (debug).
Q_DECLARE_LOGGING_CATEGORY(lcOnboarding)
