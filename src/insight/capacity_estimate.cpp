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
// (1 + xi*kept/s)^(-1/xi), which is e^(-kept/s) at xi = 0 and 0 at and past
// the room s/|xi| a negative xi leaves.
double Shape(double kept, double s, double xi) {
  if (std::abs(xi) < 1e-9) return std::exp(-kept / s);
  const double z = 1 + xi * kept / s;
  return z <= 0 ? 0 : std::exp(-std::log(z) / xi);
}

// Poisson log-likelihood of the windows for (s, xi), with the best a in
// closed form (kept over expected), which goes to `a`.
double LogLikelihood(const std::vector<TWindow>& windows, double s, double xi, double& a) {
  double kept = 0, expected = 0;
  for (const TWindow& w : windows) {
    kept += w.kept;
    expected += w.iterations * Shape(w.keptBefore, s, xi);
  }
  a = 0;
  if (kept <= 0 || expected <= 0) return -HUGE_VAL;
  a = std::min(1.0, kept / expected);
  double sum = 0;
  for (const TWindow& w : windows) {
    const double mean = a * w.iterations * Shape(w.keptBefore, s, xi);
    if (w.kept > 0) {
      if (mean <= 0) return -HUGE_VAL;
      sum += w.kept * std::log(mean);
    }
    sum -= mean;
  }
  return sum;
}

// The iterations a run takes, on average, to keep `kept` articles: the sum
// of 1/chance, in closed form. Huge values are capped, not overflowed.
double IterationsTo(const TCapacityFit& f, double kept) {
  const double s = f.Scale, xi = f.Shape, a = f.KeptAtStart;
  if (a <= 0) return HUGE_VAL;
  if (std::abs(xi) < 1e-9) return s / a * std::expm1(std::min(kept / s, 700.0));
  const double z = 1 + xi * kept / s;
  if (z <= 0) return HUGE_VAL;
  const double power = 1 / xi + 1;
  if (std::abs(power) < 1e-12) return s / a * std::log(z);
  return s / (a * (1 + xi)) * std::expm1(std::min(power * std::log(z), 700.0));
}

// How far the shape may lean towards a room (negative) or a long tail
// (positive), and how strongly a trial has to show it: a prior on xi
// centred just below 0 (a plain exponential fall), with a spread the
// trials of real templates needed.
constexpr double kShapeLow = -0.6, kShapeHigh = 2.0, kShapeStep = 0.025;
constexpr double kShapeCentre = -0.05, kShapeSpread = 0.15;
// The fits a trial cannot tell from the best: within this much of its
// (penalised) log-likelihood.
constexpr double kRegionDrop = 2.0;
// The margin the range gets for what no fit of the trial knows, per factor
// e by which the run is longer than the trial.
constexpr double kMarginPerLog = 0.04;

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
  // Scales from 1/100 to 10,000 times the kept count, in steps of 1/16 of a
  // decade; shapes in steps of 0.025. A room (negative xi) must lie beyond
  // what the trial kept.
  double best = -HUGE_VAL;
  for (int i = 0; i <= 96; ++i) {
    const double s = keptAtEnd * std::pow(10.0, -2.0 + i / 16.0);
    for (double xi = kShapeLow; xi <= kShapeHigh + 1e-9; xi += kShapeStep) {
      if (xi < 0 && -s / xi <= keptAtEnd * 1.001) continue;
      TCapacityFit f;
      f.Scale = s;
      f.Shape = std::abs(xi) < 1e-9 ? 0 : xi;
      f.LogLikelihood = LogLikelihood(windows, s, f.Shape, f.KeptAtStart);
      if (f.KeptAtStart <= 0) continue;
      const double lean = (f.Shape - kShapeCentre) / kShapeSpread;
      f.LogLikelihood -= std::log1p(lean * lean);
      best = std::max(best, f.LogLikelihood);
      fits.push_back(f);
    }
  }
  std::vector<TCapacityFit> region;
  for (const TCapacityFit& f : fits)
    if (f.LogLikelihood >= best - kRegionDrop) region.push_back(f);
  std::stable_sort(region.begin(), region.end(),
                   [](const auto& x, const auto& y) { return x.LogLikelihood > y.LogLikelihood; });
  return region;
}

double ProjectKept(const TCapacityFit& fit, double iterations, double kept, double limit,
                   double most) {
  // The count whose average iterations are the trial's end's plus those
  // left; found by halving, as the iterations grow with the count.
  if (kept >= most) return most;
  const double target = IterationsTo(fit, kept) + std::max(0.0, limit - iterations);
  if (IterationsTo(fit, most) <= target) return most;
  double low = kept, high = most;
  for (int i = 0; i < 100 && high - low > 1e-6 * std::max(1.0, high); ++i) {
    const double middle = (low + high) / 2;
    (IterationsTo(fit, middle) < target ? low : high) = middle;
  }
  return (low + high) / 2;
}

double RunSpread(const TCapacityFit& fit, double kept) {
  // A run keeps article j after a geometric wait of mean 1/p and variance
  // (1 - p)/p^2; the spread of the count at a fixed iteration is the spread
  // of the total wait times the rate there.
  if (kept <= 0) return 0;
  constexpr int kSteps = 256;
  double variance = 0;
  for (int i = 0; i < kSteps; ++i) {
    const double k = kept * (i + 0.5) / kSteps;
    const double p = fit.KeptAtStart * Shape(k, fit.Scale, fit.Shape);
    if (p <= 0) return HUGE_VAL;
    variance += (1 - p) / (p * p) * (kept / kSteps);
  }
  return std::sqrt(variance) * fit.KeptAtStart * Shape(kept, fit.Scale, fit.Shape);
}

namespace {

// Passes the trial's progress on and ends the trial when its time is up or
// the user cancels. The curve itself comes from the run's tally, which
// pairs iterations and kept articles as the run counted them.
class TTrialSink : public TProgressSink {
 public:
  TTrialSink(TProgressSink* outer, std::chrono::steady_clock::time_point deadline,
             const std::vector<TCapacityPoint>& curve)
      : outer_(outer), deadline_(deadline), curve_(curve) {}

  void Progress(int64_t done, int64_t total, const std::string&) override {
    if (!outer_) return;
    const TCapacityPoint last = curve_.empty() ? TCapacityPoint{} : curve_.back();
    outer_->Progress(done, total,
                     "Trial run (iteration " + std::to_string(last.Iterations) + ", kept " +
                         std::to_string(last.Kept) + ")");
  }
  bool Cancelled() override {
    if (outer_ && outer_->Cancelled()) userCancelled_ = true;
    return userCancelled_ || std::chrono::steady_clock::now() >= deadline_;
  }
  bool UserCancelled() const { return userCancelled_; }

 private:
  TProgressSink* outer_;
  std::chrono::steady_clock::time_point deadline_;
  const std::vector<TCapacityPoint>& curve_;
  bool userCancelled_ = false;
};

}  // namespace

void ExtrapolateCapacity(TCapacityEstimate& e, double ceiling) {
  const std::vector<TCapacityFit> fits = FitCapacityCurves(e.Curve);
  e.Method = TCapacityMethod::Extrapolated;
  const double t = e.TrialIterations, k = e.TrialKept, limit = e.IterationLimit;
  if (fits.empty()) {
    e.Estimate = e.Low = e.High = e.TrialKept;
    e.Confidence = "low";
    e.Explanation = "The trial kept nothing: no estimate beyond it.";
    return;
  }
  const TCapacityFit& fit = fits.front();
  e.KeptAtStart = fit.KeptAtStart;
  e.Scale = fit.Scale;
  e.Shape = fit.Shape;
  const double estimate = ProjectKept(fit, t, k, limit, ceiling);
  e.Estimate = static_cast<int64_t>(std::llround(std::min(estimate, ceiling)));
  // The range: every fit the trial cannot tell from the best, the spread
  // between runs of the same settings, and a margin for what the trial
  // cannot show, which grows with how far the run reaches beyond it.
  double low = estimate, high = estimate;
  for (const TCapacityFit& f : fits) {
    const double kept = ProjectKept(f, t, k, limit, ceiling);
    low = std::min(low, kept);
    high = std::max(high, kept);
  }
  const double spread = RunSpread(fit, estimate);
  e.RunSpread = std::isfinite(spread) ? spread : 0;
  const double margin = std::min(0.9, kMarginPerLog * std::log(limit / std::max(1.0, t)));
  low = std::max(k, (low - 2 * e.RunSpread) * (1 - margin));
  high = std::min(ceiling, (high + 2 * e.RunSpread) * (1 + margin));
  e.Low = static_cast<int64_t>(std::floor(low));
  e.High = static_cast<int64_t>(std::ceil(high));
  e.Low = std::min(e.Low, e.Estimate);
  e.High = std::max(e.High, e.Estimate);
  e.Capped = e.Estimate >= static_cast<int64_t>(ceiling);
  // Sure only when the trial ran most of the run and the range is narrow.
  const double covered = t / limit;
  const double width =
      static_cast<double>(e.High) / std::max<double>(1.0, static_cast<double>(e.Low));
  e.Confidence = covered >= 0.5 && width <= 1.25 ? "high"
                 : covered >= 0.1 && width <= 2  ? "medium"
                                                 : "low";
  char text[600];
  char model[120];
  if (fit.Shape == 0)
    std::snprintf(model, sizeof model, "%.3g x e^(-kept/%.3g)", fit.KeptAtStart, fit.Scale);
  else
    std::snprintf(model, sizeof model,
                  fit.Shape > 0 ? "%.3g x (1 + kept/%.3g)^-%.3g" : "%.3g x (1 - kept/%.3g)^%.3g",
                  fit.KeptAtStart, fit.Scale / std::abs(fit.Shape), 1 / std::abs(fit.Shape));
  std::snprintf(text, sizeof text,
                "Extrapolated from a trial of %.0f iterations (%.0f kept): the share of "
                "candidates kept, fitted as %s, carried on to %.0f iterations. The range adds "
                "the fits the trial cannot tell apart, the spread between runs (%.0f articles) "
                "and a margin of %.0f %% for a run %.0f times as long as the trial.",
                t, k, model, limit, e.RunSpread, 100 * margin, limit / std::max(1.0, t));
  e.Explanation = text;
}

TCapacityEstimate EstimateCapacity(const TCapacityRequest& request, const TMsgArray& messages,
                                   TProgressSink* progress) {
  TCapacityEstimate e;
  e.IterationLimit = std::max(request.IterationLimit, 1);
  TMultiplyRequest run = request.Run;
  run.Mode = ToStored(TGenerationMode::Random);
  run.Links.clear();
  run.Options.LinksPerArticle = 0;
  run.Options.ArticleCount = kLargestArticleCount;
  run.Options.MaxIterations = std::max(1, std::min(request.TrialIterations, e.IterationLimit));
  run.Options.OutputType = ToStored(TOutputType::ProgramWindow);

  TGeneratedArticles articles;
  TMultiplyRunOptions options;
  options.WorkerCount = request.WorkerCount;
  options.Seed = request.Seed;
  // The live figures only name where the trial stands; the curve fitted is
  // the run's own tally, taken at whole steps of iterations.
  std::vector<TCapacityPoint> live;
  options.Tally = [&live](int64_t iterations, int64_t kept) {
    if (live.empty() || iterations > live.back().Iterations)
      live.push_back(TCapacityPoint{static_cast<int32_t>(iterations), static_cast<int32_t>(kept)});
  };
  const auto started = std::chrono::steady_clock::now();
  TTrialSink sink(progress, started + request.TrialTime, live);
  TMultiplyResult result = TMultiplyRun(articles, messages, &sink, options).Execute(run);
  for (const TTallyPoint& point : result.Tally)
    e.Curve.push_back(TCapacityPoint{point.Iterations, point.Kept});
  e.TrialSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  e.TrialIterations = result.Iterations;
  e.TrialKept = result.Articles;
  if (e.Curve.empty() || e.Curve.back().Iterations < e.TrialIterations)
    e.Curve.push_back(TCapacityPoint{e.TrialIterations, e.TrialKept});
  if (sink.UserCancelled() && e.TrialIterations == 0) return e;

  // Ceilings: the iteration limit, the largest count, the combinations.
  double ceiling = std::min<double>(e.IterationLimit, kLargestArticleCount);
  if (!request.Combinations.MoreThanLimit && request.Combinations.Value > 0)
    ceiling = std::min<double>(ceiling, static_cast<double>(request.Combinations.Value));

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

  ExtrapolateCapacity(e, ceiling);
  return e;
}

}  // namespace vb
