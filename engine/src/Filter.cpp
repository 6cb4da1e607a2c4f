#include "Filter.h"

namespace engine {

double Filter::processValue(double x) {
    for (int i = 0; i < 10; ++i) {
        xv_[i] = xv_[i + 1];
    }
    xv_[10] = x / gain;
    for (int i = 0; i < 10; ++i) {
        yv_[i] = yv_[i + 1];
    }
    // The order of the additions is part of the result: every step is rounded to double, so
    // regrouping the terms would change the last digits of the output.
    double sum = (xv_[10] - xv_[0]) + (xv_[2] - xv_[8]) * 5;
    sum = sum + (xv_[6] - xv_[4]) * 10;
    sum = sum + yv_[0] * -0.0;
    sum = sum + yv_[1] * 0.0357796363;
    sum = sum - yv_[2] * 0.1476158522;
    sum = sum + yv_[3] * 0.3992561394;
    sum = sum - yv_[4] * 1.1743136181;
    sum = sum + yv_[5] * 2.4692165842;
    sum = sum - yv_[6] * 3.3820859632;
    sum = sum + yv_[7] * 3.9628972812;
    sum = sum - yv_[8] * 4.38325949;
    sum = sum + yv_[9] * 3.2101976096;
    yv_[10] = sum;
    return sum;
}

void Filter::reset() {
    xv_.fill(0.0);
    yv_.fill(0.0);
}

} // namespace engine
