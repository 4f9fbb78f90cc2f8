#pragma once
// The ad service the game talks to: initialise with the player's consent,
// preload and show interstitials and rewarded videos by placement, show and
// hide a banner. Events carry the placement they are about. Main thread only.
#include <functional>
#include <map>
#include <memory>

namespace engine {

// Subscribers to one event; Subscribe gives the id Unsubscribe takes.
template <class... Args>
class AdSignal {
 public:
  using Handler = std::function<void(Args...)>;
  int Subscribe(Handler handler) {
    handlers_[next_] = std::move(handler);
    return next_++;
  }
  void Unsubscribe(int id) { handlers_.erase(id); }
  bool empty() const { return handlers_.empty(); }
  size_t size() const { return handlers_.size(); }
  // Each handler subscribed when the event starts, even if one unsubscribes
  // another on the way.
  void Raise(Args... args) {
    auto copy = handlers_;
    for (auto& [id, handler] : copy)
      if (handlers_.count(id)) handler(args...);
  }
  void Clear() { handlers_.clear(); }

 private:
  std::map<int, Handler> handlers_;
  int next_ = 1;
};

class AdService {
 public:
  virtual ~AdService() = default;

  // consent false: ads are not personalised.
  virtual void Initialize(bool consent) = 0;
  virtual bool initialized() const = 0;
  virtual bool personalised() const = 0;
  virtual void PreloadInterstitial() = 0;
  virtual void PreloadRewardedVideo() = 0;
  virtual bool IsInterstitialReady(int placement) const = 0;
  virtual bool IsRewardedVideoReady(int placement) const = 0;
  virtual void ShowInterstitial(int placement) = 0;
  virtual void ShowRewardedVideo(int placement) = 0;
  // A banner view is made once and reused.
  virtual int CreateBannerView() = 0;
  virtual void ShowBanner(int bannerView, int placement) = 0;
  virtual void HideBanner(int bannerView) = 0;

  AdSignal<> onInitialized;
  AdSignal<int> onInterstitialShown, onInterstitialFailed;
  AdSignal<int> onRewardedVideoShown, onRewardedVideoFailed, onRewardedVideoCompleted;
};

// The process's ad service; none until the game installs one (requests then
// log that the service was not found).
class Ads {
 public:
  static AdService* Current();
  static void SetCurrent(std::unique_ptr<AdService> service);
};

}  // namespace engine
