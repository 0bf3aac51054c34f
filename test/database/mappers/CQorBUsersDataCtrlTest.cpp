#include "MapperTestSupport.h"

#include "database/mappers/CQorBUsersDataCtrl.h"
#include "database/mappers/PasswordHash.h"

namespace {

class CQorBUsersDataCtrlTest : public MapperTest {
protected:
    void SetUp() override
    {
        MapperTest::SetUp();
        users_ = std::make_unique<CQorBUsersDataCtrl>(db_.get());
    }
    void TearDown() override
    {
        users_.reset();
        MapperTest::TearDown();
    }

    // A row as older software wrote it: the password in clear text.
    void InsertClearTextUser(int id, const char* name, const char* password, int accessLevel)
    {
        QorStatement st(db_->GetHandle(),
                        "INSERT INTO BalanceUsers (ID, UserName, UserPassword, AccessLevel, LastLogin, AutomaticLogin) "
                        "VALUES (?, ?, ?, ?, 0, 0)");
        ASSERT_TRUE(st.BindInt(1, id) && st.BindText(2, QString::fromUtf8(name)) &&
                    st.BindText(3, QString::fromUtf8(password)) && st.BindInt(4, accessLevel) && st.Execute());
    }

    QString StoredPassword(int id)
    {
        QorStatement st(db_->GetHandle(), "SELECT UserPassword FROM BalanceUsers WHERE ID = ?");
        st.BindInt(1, id);
        return st.Next() ? st.ColumnText(0) : QStringLiteral("<no row>");
    }

    double LastLogin(int id)
    {
        QorStatement st(db_->GetHandle(), "SELECT LastLogin FROM BalanceUsers WHERE ID = ?");
        st.BindInt(1, id);
        return st.Next() ? st.ColumnDouble(0) : -1.0;
    }

    std::unique_ptr<CQorBUsersDataCtrl> users_;
};

TEST_F(CQorBUsersDataCtrlTest, ANewTableHoldsTheAdministratorWithAHashedEmptyPassword)
{
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceUsers")), 1);
    User admin;
    ASSERT_TRUE(users_->FindByID(QStringLiteral("1"), &admin));
    EXPECT_EQ(admin.ID, 1);
    EXPECT_EQ(admin.UserName, QStringLiteral("Administrator"));
    EXPECT_EQ(admin.AccessLevel, 0);
    EXPECT_DOUBLE_EQ(admin.LastLogin, kNow);
    EXPECT_TRUE(admin.AutomaticLogin);
    EXPECT_TRUE(PasswordHash::IsHashed(admin.UserPassword));
    EXPECT_TRUE(PasswordHash::Verify(QString(), admin.UserPassword));
}

TEST_F(CQorBUsersDataCtrlTest, AnExistingTableGetsNoSecondAdministrator)
{
    users_.reset();
    Reopen();
    users_ = std::make_unique<CQorBUsersDataCtrl>(db_.get());
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceUsers")), 1);
}

TEST_F(CQorBUsersDataCtrlTest, LoginChecksNameAndPasswordExactly)
{
    ASSERT_TRUE(Exec("UPDATE BalanceUsers SET LastLogin = 0"));
    const struct {
        const char* name;
        const char* password;
        bool succeeds;
    } cases[] = {
        {"Administrator", "", true},
        {"administrator", "", false},
        {"Administrator", " ", false},
        {"Nobody", "", false},
        {"x') UNION SELECT 1,'x','pw',0,0,1 --", "pw", false},
        {"Administrator' --", "", false},
        {"x' OR '1'='1", "", false},
    };
    for (const auto& c : cases) {
        User loggedIn;
        EXPECT_EQ(users_->CheckLogin(QString::fromUtf8(c.name), QString::fromUtf8(c.password), &loggedIn), c.succeeds)
            << c.name;
    }
    EXPECT_DOUBLE_EQ(LastLogin(1), kNow);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceUsers")), 1);
    EXPECT_TRUE(prompts_->shown().empty());
}

TEST_F(CQorBUsersDataCtrlTest, AFailedLoginStampsNothing)
{
    ASSERT_TRUE(Exec("UPDATE BalanceUsers SET LastLogin = 0"));
    EXPECT_FALSE(users_->CheckLogin(QStringLiteral("Administrator"), QStringLiteral("wrong")));
    EXPECT_DOUBLE_EQ(LastLogin(1), 0.0);
}

TEST_F(CQorBUsersDataCtrlTest, AClearTextPasswordIsHashedAtTheFirstSuccessfulLogin)
{
    InsertClearTextUser(2, "Therapist", "Kissa123", 2);
    EXPECT_FALSE(users_->CheckLogin(QStringLiteral("Therapist"), QStringLiteral("kissa123")));
    EXPECT_EQ(StoredPassword(2), QStringLiteral("Kissa123"));

    User loggedIn;
    ASSERT_TRUE(users_->CheckLogin(QStringLiteral("Therapist"), QStringLiteral("Kissa123"), &loggedIn));
    EXPECT_EQ(loggedIn.AccessLevel, 2);
    const QString stored = StoredPassword(2);
    EXPECT_TRUE(PasswordHash::IsHashed(stored));
    EXPECT_TRUE(users_->CheckLogin(QStringLiteral("Therapist"), QStringLiteral("Kissa123")));
    EXPECT_FALSE(users_->CheckLogin(QStringLiteral("Therapist"), stored));
}

TEST_F(CQorBUsersDataCtrlTest, NamesWithQuotesAndLettersOutsideAsciiAreFound)
{
    const char* names[] = {"O'Brien", "Jörg Müller", "名前 \xF0\x9F\x98\x80"};
    int id = 10;
    for (const char* name : names)
        InsertClearTextUser(id++, name, "pw", 1);
    for (const char* name : names) {
        User found;
        ASSERT_TRUE(users_->FindByName(QString::fromUtf8(name), &found)) << name;
        EXPECT_EQ(found.UserName, QString::fromUtf8(name));
        EXPECT_TRUE(users_->CheckLogin(QString::fromUtf8(name), QStringLiteral("pw"))) << name;
    }
    EXPECT_TRUE(prompts_->shown().empty());
}

TEST_F(CQorBUsersDataCtrlTest, FindByNameReadsTheStoredAccessLevel)
{
    InsertClearTextUser(5, "Reader", "", 3);
    User found;
    ASSERT_TRUE(users_->FindByName(QStringLiteral("Reader"), &found));
    EXPECT_EQ(found.ID, 5);
    EXPECT_EQ(found.AccessLevel, 3);
    EXPECT_FALSE(found.AutomaticLogin);
}

TEST_F(CQorBUsersDataCtrlTest, FindByIdWithoutRowLeavesTheUserAsItWas)
{
    User user;
    user.UserName = QStringLiteral("unchanged");
    EXPECT_TRUE(users_->FindByID(QStringLiteral("1') OR ('1'='1"), &user));
    EXPECT_EQ(user.UserName, QStringLiteral("unchanged"));
    ASSERT_TRUE(Exec("DELETE FROM BalanceUsers"));
    EXPECT_TRUE(users_->FindByID(QStringLiteral("1"), &user));
    EXPECT_EQ(user.UserName, QStringLiteral("unchanged"));
}

TEST_F(CQorBUsersDataCtrlTest, UpdateByIdHashesANewPasswordAndKeepsAStoredHash)
{
    User admin;
    ASSERT_TRUE(users_->FindByID(QStringLiteral("1"), &admin));
    const QString storedHash = admin.UserPassword;
    admin.AutomaticLogin = false;
    ASSERT_TRUE(users_->UpdateByID(CQorBUsersDataCtrl::kAdministratorID, &admin));
    EXPECT_EQ(StoredPassword(1), storedHash);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT AutomaticLogin FROM BalanceUsers WHERE ID = 1")), 0);

    admin.UserPassword = QStringLiteral("Uusi");
    ASSERT_TRUE(users_->UpdateByID(CQorBUsersDataCtrl::kAdministratorID, &admin));
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("Uusi"), StoredPassword(1)));
    EXPECT_TRUE(users_->CheckLogin(QStringLiteral("Administrator"), QStringLiteral("Uusi")));
}

TEST_F(CQorBUsersDataCtrlTest, UpdateByIdWritesOnlyTheRowWithThatIdAndSaysWhetherOneChanged)
{
    // A second account that happens to carry the administrator's name must never be touched.
    InsertClearTextUser(2, "Administrator", "other", 1);
    const struct {
        int id;
        const char* name;
        const char* password;
        bool changed;
    } saves[] = {
        {CQorBUsersDataCtrl::kAdministratorID, "Chief", "", true},
        // Renamed once, the row is still found by its ID.
        {CQorBUsersDataCtrl::kAdministratorID, "Chief", "new", true},
        {CQorBUsersDataCtrl::kAdministratorID, "Boss", "newer", true},
        {99, "Ghost", "pw", false},
    };
    for (const auto& save : saves) {
        User user;
        user.ID = 2;  // The record's own ID does not choose the row.
        user.UserName = QString::fromUtf8(save.name);
        user.UserPassword = QString::fromUtf8(save.password);
        EXPECT_EQ(users_->UpdateByID(save.id, &user), save.changed) << save.id << " " << save.name;
    }
    EXPECT_TRUE(users_->CheckLogin(QStringLiteral("Boss"), QStringLiteral("newer")));
    EXPECT_FALSE(users_->CheckLogin(QStringLiteral("Chief"), QStringLiteral("new")));
    EXPECT_EQ(StoredPassword(2), QStringLiteral("other"));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceUsers WHERE UserName = 'Ghost'")), 0);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceUsers")), 2);
    EXPECT_TRUE(prompts_->shown().empty()) << "a missing row is no engine failure";
}

TEST_F(CQorBUsersDataCtrlTest, UpdateByIdOnAReadOnlyFileFailsWithTheEngineText)
{
    MakeReadOnly();
    User admin;
    admin.UserName = QStringLiteral("Chief");
    EXPECT_FALSE(users_->UpdateByID(CQorBUsersDataCtrl::kAdministratorID, &admin));
    ASSERT_EQ(prompts_->shown().size(), 1u);
    EXPECT_FALSE(prompts_->shown()[0].text.isEmpty());
}

TEST_F(CQorBUsersDataCtrlTest, ALoginOnAReadOnlyFileFailsWithTheEngineText)
{
    MakeReadOnly();
    EXPECT_FALSE(users_->CheckLogin(QStringLiteral("Administrator"), QString()));
    ASSERT_EQ(prompts_->shown().size(), 1u);
    EXPECT_FALSE(prompts_->shown()[0].text.isEmpty());
}

}  // namespace
