#include "insight/capacity_estimate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vb {
namespace {

struct TWindow {
  double iterations, kept, keptBefore;
};

std::vector<TWindow> Windows(const std::vector<TCapacityPoint>& curve) {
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
  return windows;
}

double LogLikelihood(const std::vector<TWindow>& windows, double a, double q) {
  double sum = 0;
  for (const TWindow& w : windows) {
    const double p = std::clamp(a * std::exp(-q * w.keptBefore), 1e-12, 1 - 1e-12);
    sum += w.kept * std::log(p) + (w.iterations - w.kept) * std::log1p(-p);
  }
  return sum;
}

// The best a for a given q (the likelihood is concave in a).
double BestStart(const std::vector<TWindow>& windows, double q, double& best) {
  double lo = 1e-9, hi = 1.0;
  const double g = (std::sqrt(5.0) - 1) / 2;
  double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  double f1 = LogLikelihood(windows, x1, q), f2 = LogLikelihood(windows, x2, q);
  for (int i = 0; i < 80 && hi - lo > 1e-9; ++i) {
    if (f1 < f2) {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + g * (hi - lo);
      f2 = LogLikelihood(windows, x2, q);
    } else {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - g * (hi - lo);
      f1 = LogLikelihood(windows, x1, q);
    }
  }
  const double a = (lo + hi) / 2;
  best = LogLikelihood(windows, a, q);
  return a;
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

TCapacityFit FitCapacityCurve(const std::vector<TCapacityPoint>& curve) {
  TCapacityFit fit;
  const std::vector<TWindow> windows = Windows(curve);
  if (windows.empty()) return fit;
  // q on a grid of 0 and 10^-9 .. 10^-1 (about 10 % apart), each with its best a.
  struct Point {
    double q, a, logL;
  };
  std::vector<Point> grid;
  grid.push_back(Point{0, 0, 0});
  for (int i = 0; i <= 200; ++i) grid.push_back(Point{std::pow(10.0, -9.0 + 8.0 * i / 200), 0, 0});
  for (Point& p : grid) p.a = BestStart(windows, p.q, p.logL);
  const Point& best =
      *std::max_element(grid.begin(), grid.end(), [](auto& x, auto& y) { return x.logL < y.logL; });
  fit.KeptAtStart = best.a;
  fit.TurnedAway = best.q;
  fit.TurnedAwayLow = fit.TurnedAwayHigh = best.q;
  for (const Point& p : grid) {
    if (p.logL < best.logL - 1.92) continue;  // outside the 95 % interval
    fit.TurnedAwayLow = std::min(fit.TurnedAwayLow, p.q);
    fit.TurnedAwayHigh = std::max(fit.TurnedAwayHigh, p.q);
  }
  return fit;
}

double ProjectKept(double keptAtStart, double turnedAway, double iterations, double kept,
                   double limit) {
  const double more = std::max(0.0, limit - iterations);
  if (turnedAway < 1e-15) return kept + keptAtStart * more;
  return kept +
         std::log1p(keptAtStart * turnedAway * more * std::exp(-turnedAway * kept)) / turnedAway;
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

  const TCapacityFit fit = FitCapacityCurve(e.Curve);
  e.Method = TCapacityMethod::Extrapolated;
  e.KeptAtStart = fit.KeptAtStart;
  e.TurnedAway = fit.TurnedAway;
  const double t = e.TrialIterations, k = e.TrialKept, limit = e.IterationLimit;
  // Each bound of q with the a that fits it best.
  const std::vector<TWindow> windows = Windows(e.Curve);
  double ignored = 0;
  const double aLow = BestStart(windows, fit.TurnedAwayHigh, ignored);
  const double aHigh = BestStart(windows, fit.TurnedAwayLow, ignored);
  e.Estimate = bounded(ProjectKept(fit.KeptAtStart, fit.TurnedAway, t, k, limit));
  e.Low = bounded(ProjectKept(aLow, fit.TurnedAwayHigh, t, k, limit));
  e.High = bounded(ProjectKept(aHigh, fit.TurnedAwayLow, t, k, limit));
  e.Capped = e.Estimate >= static_cast<int64_t>(ceiling);
  const double spread =
      static_cast<double>(e.High) / std::max<double>(1.0, static_cast<double>(e.Low));
  e.Confidence = spread <= 1.25 ? "high" : spread <= 2 ? "medium" : "low";
  char text[320];
  if (fit.TurnedAway < 1e-15)
    std::snprintf(text, sizeof text,
                  "Extrapolated from a trial of %.0f iterations (%.0f kept): no kept article "
                  "turned candidates away yet, so the kept share (%.3g) was carried on to %.0f "
                  "iterations.",
                  t, k, fit.KeptAtStart, limit);
  else
    std::snprintf(text, sizeof text,
                  "Extrapolated from a trial of %.0f iterations (%.0f kept): the share of "
                  "candidates kept, fitted as %.3g x e^(-%.3g x kept), carried on to %.0f "
                  "iterations.",
                  t, k, fit.KeptAtStart, fit.TurnedAway, limit);
  e.Explanation = text;
  return e;
}

}  // namespace vb
