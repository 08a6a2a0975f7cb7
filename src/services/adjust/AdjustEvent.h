#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quill {

// One event for the attribution service: its token (issued by the service for the app), and
// optionally revenue with a currency and parameters passed back to the app's own server
// (callback) or to the partner networks.
class AdjustEvent {
public:
    explicit AdjustEvent(std::string eventToken) : eventToken_(std::move(eventToken)) {}

    void SetRevenue(double revenue, std::string currency) {
        revenue_ = revenue;
        currency_ = std::move(currency);
    }
    void AddCallbackParameter(std::string key, std::string value) {
        callbackParameters_.emplace_back(std::move(key), std::move(value));
    }
    void AddPartnerParameter(std::string key, std::string value) {
        partnerParameters_.emplace_back(std::move(key), std::move(value));
    }

    const std::string& eventToken() const { return eventToken_; }
    const std::optional<double>& revenue() const { return revenue_; }
    const std::string& currency() const { return currency_; }
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    const Parameters& callbackParameters() const { return callbackParameters_; }
    const Parameters& partnerParameters() const { return partnerParameters_; }

private:
    std::string eventToken_;
    std::optional<double> revenue_;
    std::string currency_;
    Parameters callbackParameters_;
    Parameters partnerParameters_;
};

}  // namespace quill
