#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "profile/SelfAlbumModel.h"
#include "profile/SelfGameModel.h"

// One member as "/members/{id}" describes him: the answer's "data" kept as the
// dictionary it is, with the readings the profile screens show. Anything but a
// dictionary is kept as an empty one; a null at any depth reads as the empty text.
class MemberProfileRecord {
public:
    MemberProfileRecord() = default;
    explicit MemberProfileRecord(const Value& dictionary);
    // The "data" of a whole answer.
    static MemberProfileRecord fromAnswer(const Value& answer);

    const Value& dictionary() const { return m_dictionary; }
    Value operator[](const std::string& key) const { return m_dictionary[key]; }
    bool isEmpty() const { return m_dictionary.empty(); }

    // "memberId" in its "%@" form; empty when absent.
    std::string memberIdText() const;
    std::string nickname() const { return m_dictionary["nickname"].text(); }
    std::string avatar() const { return m_dictionary["avatar"].text(); }
    // "男" for "m", "女" for anything else, an absent gender included.
    std::string genderText() const;
    // The nickname, then "   男" or "   女".
    std::string nameLine() const;
    // "粉丝:<fans>   |    关注:<followings>"; an absent count is the empty text.
    std::string countsText() const;
    // The asking member follows this one: "following" reads "1".
    bool isFollowing() const;

private:
    Value m_dictionary = Value::dictionary();
};

// A profile's lists, filled from the record in the answer's order. The two photo
// lists are shared with the photo viewer, so a new fill refills them in place.
// An "imgs" entry without "imgUrl" or "imgId" is skipped, which keeps the album
// and the two photo lists parallel.
struct MemberProfileLists {
    using TextList = std::shared_ptr<std::vector<std::string>>;

    std::vector<SelfGameModelPtr> games;
    std::vector<SelfAlbumModelPtr> album;
    TextList photoUrls = std::make_shared<std::vector<std::string>>();
    TextList photoIds = std::make_shared<std::vector<std::string>>();

    void clear();
    // Clears, then takes the record's "accounts" and "imgs".
    void fill(const MemberProfileRecord& record);
};
