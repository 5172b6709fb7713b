/*
 * Holds the table of province codes and computes the check character of an 18-character identity
 * number. The check is a weighted sum of the first 17 digits, taken modulo 11.
 */
#include "Utils/Tools/IdentityNumber.h"

#include <array>
#include <map>

namespace {

const std::map<std::string, std::string>& provinces() {
    static const std::map<std::string, std::string> table = {
        {"11", "北京"}, {"12", "天津"}, {"13", "河北"},   {"14", "山西"}, {"15", "内蒙古"},
        {"21", "辽宁"}, {"22", "吉林"}, {"23", "黑龙江"}, {"31", "上海"}, {"32", "江苏"},
        {"33", "浙江"}, {"34", "安徽"}, {"35", "福建"},   {"36", "江西"}, {"37", "山东"},
        {"41", "河南"}, {"42", "湖北"}, {"43", "湖南"},   {"44", "广东"}, {"45", "广西"},
        {"46", "海南"}, {"50", "重庆"}, {"51", "四川"},   {"52", "贵州"}, {"53", "云南"},
        {"54", "西藏"}, {"61", "陕西"}, {"62", "甘肃"},   {"63", "青海"}, {"64", "宁夏"},
        {"65", "新疆"}, {"71", "台湾"}, {"81", "香港"},   {"82", "澳门"}, {"91", "国外"}};
    return table;
}

constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
constexpr char kCheckCharacters[] = "10X98765432";

}  // namespace

bool IdentityNumber::isProvinceCode(const std::string& code) {
    // Needs an exact two-character key, so "1" and "110" both fail.
    return provinces().count(code) > 0;
}

std::string IdentityNumber::checkCharacter(const std::string& first17) {
    if (first17.size() < kWeights.size()) {
        // Fewer than 17 characters give "", which never equals the one-character text it is
        // compared with.
        return "";
    }
    int sum = 0;
    for (std::size_t i = 0; i < kWeights.size(); ++i) {
        const char c = first17[i];
        // A non-digit adds nothing to the sum.
        const int digit = (c >= '0' && c <= '9') ? c - '0' : 0;
        sum += digit * kWeights[i];
    }
    // sum % 11 is 0 to 10 and indexes the 11 characters of kCheckCharacters; for example, a sum of
    // 24 gives 2, which selects "X".
    return std::string(1, kCheckCharacters[sum % 11]);
}
