#pragma once

#include <memory>

// A forward real FFT of a fixed size over FFTW (single precision), giving the magnitudes in the packed
// layout: bin 0 combines the DC and Nyquist terms (their hypotenuse), bins 1 to n/2 - 1 as usual. One
// instance per thread of work; FFTW's planner is not thread-safe, so plans are made and destroyed under
// one lock.
class RealFFT {
public:
    explicit RealFFT(int size);
    ~RealFFT();
    RealFFT(const RealFFT&) = delete;
    RealFFT& operator=(const RealFFT&) = delete;

    bool isValid() const;
    int size() const { return size_; }
    // `input` holds size() samples; `magnitudes` receives size() / 2 values.
    void magnitudes(const float* input, float* magnitudes);

    // The periodic Hann window of `size` points: 0.5 × (1 − cos(2πn / size)).
    static void hann(float* window, int size);

private:
    struct Plan;
    int size_;
    std::unique_ptr<Plan> plan_;
};
