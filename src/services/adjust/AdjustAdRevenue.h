/*
 * Carries the details of one ad impression as a plain value: the source is fixed at construction,
 * and setters fill in the rest.
 */
#pragma once
#include <string>
#include <utility>

namespace quill {

// One paid ad impression for the attribution service, named by its source (the mediation
// SDK, "applovin_max_sdk" for ours).
class AdjustAdRevenue {
public:
    explicit AdjustAdRevenue(std::string source) : source_(std::move(source)) {}

    // Amount and currency are set in one call, so an amount is not left paired with an earlier
    // currency.
    void SetRevenue(double revenue, std::string currency) {
        revenue_ = revenue;
        currency_ = std::move(currency);
    }
    void SetAdRevenueNetwork(std::string network) { network_ = std::move(network); }
    void SetAdRevenueUnit(std::string unit) { unit_ = std::move(unit); }
    void SetAdRevenuePlacement(std::string placement) { placement_ = std::move(placement); }

    // The string getters return references into this object, so copy what must outlive it.
    const std::string& source() const { return source_; }
    double revenue() const { return revenue_; }
    const std::string& currency() const { return currency_; }
    const std::string& network() const { return network_; }
    const std::string& unit() const { return unit_; }
    const std::string& placement() const { return placement_; }

private:
    std::string source_;
    // Details that were not set read as 0 or an empty string.
    double revenue_ = 0;
    std::string currency_;
    std::string network_;
    std::string unit_;
    std::string placement_;
};

}  // namespace quill
