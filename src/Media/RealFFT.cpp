/*
 * Turns a block of samples into spectrum magnitudes, using buffers and an FFTW plan made once and
 * reused by each call. The constructor leaves the plan null when anything fails, so isValid() must
 * be checked before magnitudes(), which does not check. Calls share the buffers, so they must not
 * overlap.
 */
#include "Media/RealFFT.h"

#include <fftw3.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>

namespace {

std::mutex& plannerLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

struct RealFFT::Plan {
    float* in = nullptr;
    fftwf_complex* out = nullptr;
    fftwf_plan plan = nullptr;
};

RealFFT::RealFFT(int size) : size_(size), plan_(std::make_unique<Plan>())
{
    // The packed layout needs a Nyquist term at size / 2, which only an even size has.
    if (size < 2 || size % 2 != 0)
        return;
    plan_->in = fftwf_alloc_real(size_t(size));
    plan_->out = fftwf_alloc_complex(size_t(size / 2 + 1));
    if (!plan_->in || !plan_->out)
        return;
    std::lock_guard guard(plannerLock());
    plan_->plan = fftwf_plan_dft_r2c_1d(size, plan_->in, plan_->out, FFTW_ESTIMATE);
}

RealFFT::~RealFFT()
{
    if (plan_->plan) {
        std::lock_guard guard(plannerLock());
        fftwf_destroy_plan(plan_->plan);
    }
    fftwf_free(plan_->in);
    fftwf_free(plan_->out);
}

bool RealFFT::isValid() const
{
    return plan_->plan != nullptr;
}

void RealFFT::magnitudes(const float* input, float* magnitudes)
{
    std::memcpy(plan_->in, input, sizeof(float) * size_t(size_));
    fftwf_execute(plan_->plan);
    const fftwf_complex* x = plan_->out;
    const int half = size_ / 2;
    // Plain square roots: the spectra of audio frames are far from overflow, and std::hypot's care
    // costs more than the transform.
    magnitudes[0] = std::sqrt(x[0][0] * x[0][0] + x[half][0] * x[half][0]);
    for (int k = 1; k < half; ++k)
        magnitudes[k] = std::sqrt(x[k][0] * x[k][0] + x[k][1] * x[k][1]);
}

void RealFFT::hann(float* window, int size)
{
    // Dividing by size, not size - 1, makes the window periodic: size 4 gives 0, 0.5, 1, 0.5.
    for (int n = 0; n < size; ++n)
        window[n] = float(0.5 * (1 - std::cos(2 * std::numbers::pi * n / size)));
}
