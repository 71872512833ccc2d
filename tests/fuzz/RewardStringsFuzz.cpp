// The reward and key-value strings of the tables and constants ("{type=3:value=401:amount=3}&{...}").

#include "game/rules/KeyValueResolver.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = fuzz::Text(data, size);
    std::vector<Tarnwood::RewardConfigData> rewards;
    Tarnwood::KeyValueResolver::GetRewardConfigDataArray(text, rewards);
    (void)Tarnwood::KeyValueResolver::GetRewardConfigData(text);
    std::vector<Tarnwood::KeyValueData> pairs;
    Tarnwood::KeyValueResolver::GetKeyValueArray(text, pairs);
    (void)Tarnwood::KeyValueResolver::GetKeyValue(text);
    return 0;
}
