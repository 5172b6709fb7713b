/*
 * Checks that starting the shared analytics client records its key and one start, and that reset
 * returns the key to empty and the count to zero.
 */
#include "tests/support/ServicesTestFixture.h"

using AnalyticsClientTest = ServicesTest;

TEST_F(AnalyticsClientTest, StartIsRecordedUntilReset) {
    AnalyticsClient::shared().start("0123456789abcdef01234567");
    EXPECT_EQ(AnalyticsClient::shared().appKey(), "0123456789abcdef01234567");
    EXPECT_EQ(AnalyticsClient::shared().startCount(), 1);
    AnalyticsClient::shared().reset();
    EXPECT_EQ(AnalyticsClient::shared().startCount(), 0);
    EXPECT_EQ(AnalyticsClient::shared().appKey(), "");
}
