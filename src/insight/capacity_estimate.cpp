#include "insight/capacity_estimate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace vb {
namespace {

struct TWindow {
  double iterations, kept, keptBefore;
};

// The curve's windows, merged into at most `most` of about equal iterations.
std::vector<TWindow> Windows(const std::vector<TCapacityPoint>& curve, size_t most = 200) {
  std::vector<TWindow> windows;
  TCapacityPoint last;
  for (const TCapacityPoint& p : curve) {
    if (p.Iterations > last.Iterations && p.Kept >= last.Kept)
      windows.push_back(
          TWindow{static_cast<double>(p.Iterations - last.Iterations),
                  static_cast<double>(std::min(p.Kept - last.Kept, p.Iterations - last.Iterations)),
                  static_cast<double>(last.Kept)});
    if (p.Iterations >= last.Iterations) last = p;
  }
  if (windows.size() <= most) return windows;
  const size_t group = (windows.size() + most - 1) / most;
  std::vector<TWindow> merged;
  for (size_t w = 0; w < windows.size(); w += group) {
    TWindow m{0, 0, windows[w].keptBefore};
    for (size_t k = w; k < std::min(windows.size(), w + group); ++k) {
      m.iterations += windows[k].iterations;
      m.kept += windows[k].kept;
    }
    m.keptBefore += m.kept / 2;  // the window's chance belongs to its middle
    merged.push_back(m);
  }
  return merged;
}

// The model's chance of keeping a candidate without its factor a:
// (1 - kept/C)^(q*C), which is e^(-q*kept) for an unbounded C.
double Shape(double kept, double ceiling, double q) {
  if (!std::isfinite(ceiling)) return std::exp(-q * kept);
  if (kept >= ceiling) return 0;
  return std::exp(q * ceiling * std::log1p(-kept / ceiling));
}

// Poisson log-likelihood of the windows for (C, q), with the best a in
// closed form (kept over expected), which goes to `a`.
double LogLikelihood(const std::vector<TWindow>& windows, double ceiling, double q, double& a) {
  double kept = 0, expected = 0;
  for (const TWindow& w : windows) {
    kept += w.kept;
    expected += w.iterations * Shape(w.keptBefore, ceiling, q);
  }
  a = 0;
  if (kept <= 0 || expected <= 0) return -HUGE_VAL;
  a = std::min(1.0, kept / expected);
  double sum = 0;
  for (const TWindow& w : windows) {
    const double mean = a * w.iterations * Shape(w.keptBefore, ceiling, q);
    if (w.kept > 0) {
      if (mean <= 0) return -HUGE_VAL;
      sum += w.kept * std::log(mean);
    }
    sum -= mean;
  }
  return sum;
}

}  // namespace

const char* CapacityMethodName(TCapacityMethod method) {
  switch (method) {
    case TCapacityMethod::NotRun:
      return "not run";
    case TCapacityMethod::CompleteRun:
      return "complete run";
    case TCapacityMethod::NoVariety:
      return "no variety";
    case TCapacityMethod::Extrapolated:
      return "extrapolated";
  }
  return "";
}

std::vector<TCapacityFit> FitCapacityCurves(const std::vector<TCapacityPoint>& curve) {
  std::vector<TCapacityFit> fits;
  const std::vector<TWindow> windows = Windows(curve);
  if (windows.empty()) return fits;
  double keptAtEnd = 1;
  for (const TCapacityPoint& p : curve) keptAtEnd = std::max<double>(keptAtEnd, p.Kept);
  // Unbounded room with q 0 or 10^-9 .. 1; or a room C 0.1 % to 1000 times
  // above the kept count at the end with an exponent g = q*C of 0.5 to 50. A
  // room must show itself through a falling share before it is reached: a
  // wall with no warning cannot be told from the trial. A room costs one
  // parameter more, so it has to fit better by more than that (Akaike).
  std::vector<std::pair<double, double>> shapes;  // (C, q)
  shapes.emplace_back(HUGE_VAL, 0.0);
  for (int i = 0; i <= 90; ++i) shapes.emplace_back(HUGE_VAL, std::pow(10.0, -9.0 + i / 10.0));
  for (int i = 0; i <= 48; ++i) {
    const double c = keptAtEnd * (1 + std::pow(10.0, -3.0 + i / 8.0));
    for (int j = 0; j <= 20; ++j) shapes.emplace_back(c, 0.5 * std::pow(100.0, j / 20.0) / c);
  }
  double best = -HUGE_VAL;
  for (const auto& [c, q] : shapes) {
    TCapacityFit f;
    f.Ceiling = c;
    f.TurnedAway = q;
    f.LogLikelihood = LogLikelihood(windows, c, q, f.KeptAtStart);
    if (f.KeptAtStart <= 0) continue;
    if (std::isfinite(c)) f.LogLikelihood -= 1.0;
    best = std::max(best, f.LogLikelihood);
    fits.push_back(f);
  }
  // The fits inside the 95 % likelihood region (two parameters), best first.
  std::vector<TCapacityFit> region;
  for (const TCapacityFit& f : fits)
    if (f.LogLikelihood >= best - 3.0) region.push_back(f);
  std::stable_sort(region.begin(), region.end(),
                   [](const auto& x, const auto& y) { return x.LogLikelihood > y.LogLikelihood; });
  return region;
}

double ProjectKept(const TCapacityFit& fit, double iterations, double kept, double limit,
                   double most) {
  // With k kept, the next one takes 1 / chance(k) iterations on average; the
  // count moves in steps small against k and against the room left.
  double left = std::max(0.0, limit - iterations);
  double k = kept;
  while (k < most) {
    double step = std::max(1.0, k / 1000);
    if (std::isfinite(fit.Ceiling)) step = std::max(1.0, std::min(step, (fit.Ceiling - k) / 50));
    step = std::min(step, most - k);
    const double chance = fit.KeptAtStart * Shape(k + step / 2, fit.Ceiling, fit.TurnedAway);
    if (chance <= 0) break;
    if (step / chance > left) {
      k += left * chance;  // part of the way
      break;
    }
    left -= step / chance;
    k += step;
  }
  return std::min(k, most);
}

namespace {

// Records the trial's curve from the run's progress reports and ends the
// trial when its time is up or the user cancels.
class TTrialSink : public TProgressSink {
 public:
  TTrialSink(TGeneratedArticles& articles, TProgressSink* outer,
             std::chrono::steady_clock::time_point deadline, std::vector<TCapacityPoint>& curve)
      : articles_(articles), outer_(outer), deadline_(deadline), curve_(curve) {}

  void Progress(int64_t done, int64_t total, const std::string&) override {
    int32_t kept;
    {
      TGeneratedArticles::TReadAccess list(articles_);
      kept = static_cast<int32_t>(list->Count());
    }
    curve_.push_back(TCapacityPoint{static_cast<int32_t>(done), kept});
    if (outer_)
      outer_->Progress(
          done, total,
          "Trial run (iteration " + std::to_string(done) + ", kept " + std::to_string(kept) + ")");
  }
  bool Cancelled() override {
    if (outer_ && outer_->Cancelled()) userCancelled_ = true;
    return userCancelled_ || std::chrono::steady_clock::now() >= deadline_;
  }
  bool UserCancelled() const { return userCancelled_; }

 private:
  TGeneratedArticles& articles_;
  TProgressSink* outer_;
  std::chrono::steady_clock::time_point deadline_;
  std::vector<TCapacityPoint>& curve_;
  bool userCancelled_ = false;
};

}  // namespace

TCapacityEstimate EstimateCapacity(const TCapacityRequest& request, const TMsgArray& messages,
                                   TProgressSink* progress) {
  TCapacityEstimate e;
  e.IterationLimit = std::max(request.IterationLimit, 1);
  TMultiplyRequest run = request.Run;
  run.Mode = ToStored(TGenerationMode::gmRandom);
  run.Links.clear();
  run.Options.LinksPerArticle = 0;
  run.Options.ArticleCount = kLargestArticleCount;
  run.Options.MaxIterations = std::max(1, std::min(request.TrialIterations, e.IterationLimit));
  run.Options.OutputType = ToStored(TOutputType::otProgramWindow);

  TGeneratedArticles articles;
  TMultiplyRunOptions options;
  options.WorkerCount = request.WorkerCount;
  options.Seed = request.Seed;
  const auto started = std::chrono::steady_clock::now();
  TTrialSink sink(articles, progress, started + request.TrialTime, e.Curve);
  TMultiplyResult result = TMultiplyRun(articles, messages, &sink, options).Execute(run);
  e.TrialSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  e.TrialIterations = result.Iterations;
  e.TrialKept = result.Articles;
  e.Curve.push_back(TCapacityPoint{e.TrialIterations, e.TrialKept});
  if (sink.UserCancelled() && e.TrialIterations == 0) return e;

  // Ceilings: the iteration limit, the largest count, the combinations.
  double ceiling = std::min<double>(e.IterationLimit, kLargestArticleCount);
  if (!request.Combinations.MoreThanLimit && request.Combinations.Value > 0)
    ceiling = std::min<double>(ceiling, static_cast<double>(request.Combinations.Value));
  auto bounded = [&](double kept) {
    if (kept >= ceiling) e.Capped = true;
    return static_cast<int64_t>(std::llround(std::min(kept, ceiling)));
  };

  if (result.Outcome == TRunOutcome::Exhausted && e.TrialKept == 0) {
    e.Method = TCapacityMethod::NoVariety;
    e.Confidence = "exact";
    e.Explanation = "The template has no block that moves: a run keeps no article.";
    return e;
  }
  if (e.TrialIterations >= e.IterationLimit || result.Outcome == TRunOutcome::CountReached ||
      result.Outcome == TRunOutcome::Exhausted) {
    e.Method = TCapacityMethod::CompleteRun;
    e.Estimate = e.Low = e.High = e.TrialKept;
    e.Capped = result.Outcome == TRunOutcome::CountReached;
    e.Confidence = "exact";
    e.Explanation = "The trial ran the whole run (" + std::to_string(e.TrialIterations) +
                    " iterations) and kept " + std::to_string(e.TrialKept) + " articles.";
    return e;
  }

  const std::vector<TCapacityFit> fits = FitCapacityCurves(e.Curve);
  e.Method = TCapacityMethod::Extrapolated;
  const double t = e.TrialIterations, k = e.TrialKept, limit = e.IterationLimit;
  if (fits.empty()) {
    e.Estimate = e.Low = e.High = e.TrialKept;
    e.Confidence = "low";
    e.Explanation = "The trial kept nothing: no estimate beyond it.";
    return e;
  }
  const TCapacityFit& fit = fits.front();
  e.KeptAtStart = fit.KeptAtStart;
  e.TurnedAway = fit.TurnedAway;
  e.Ceiling = fit.Ceiling;
  e.Estimate = bounded(ProjectKept(fit, t, k, limit, ceiling));
  e.Low = e.High = e.Estimate;
  for (const TCapacityFit& f : fits) {
    const auto kept = static_cast<int64_t>(std::llround(ProjectKept(f, t, k, limit, ceiling)));
    e.Low = std::min(e.Low, kept);
    e.High = std::max(e.High, kept);
  }
  e.Capped = e.Estimate >= static_cast<int64_t>(ceiling);
  const double spread =
      static_cast<double>(e.High) / std::max<double>(1.0, static_cast<double>(e.Low));
  e.Confidence = spread <= 1.25 ? "high" : spread <= 2 ? "medium" : "low";
  char text[400];
  if (std::isfinite(fit.Ceiling))
    std::snprintf(text, sizeof text,
                  "Extrapolated from a trial of %.0f iterations (%.0f kept): the share of "
                  "candidates kept, fitted as %.3g x (1 - kept/%.0f)^%.3g, carried on to %.0f "
                  "iterations.",
                  t, k, fit.KeptAtStart, fit.Ceiling, fit.TurnedAway * fit.Ceiling, limit);
  else if (fit.TurnedAway > 0)
    std::snprintf(text, sizeof text,
                  "Extrapolated from a trial of %.0f iterations (%.0f kept): the share of "
                  "candidates kept, fitted as %.3g x e^(-%.3g x kept), carried on to %.0f "
                  "iterations.",
                  t, k, fit.KeptAtStart, fit.TurnedAway, limit);
  else
    std::snprintf(text, sizeof text,
                  "Extrapolated from a trial of %.0f iterations (%.0f kept): no kept article "
                  "turned candidates away yet, so the kept share (%.3g) was carried on to %.0f "
                  "iterations.",
                  t, k, fit.KeptAtStart, limit);
  e.Explanation = text;
  return e;
}

}  // namespace vb
