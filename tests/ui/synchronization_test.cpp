// SPDX-License-Identifier: GPL-3.0-or-later
// Synchronisation in the desktop program, with the engine over an address book in memory: the
// Options page, the menu command running in the background while the window goes on working, the
// orderly end during a round, an item open for editing, and a refused mass deletion.
#include "main_window_fixture.h"
#include "support/sync_harness.h"

#include "common/process_secrets.h"
#include "model/items_contact.h"
#include "shell/settings_keys.h"
#include "shell/sync_accounts.h"
#include "ui/dialogs/option_pages.h"
#include "ui/questions.h"
#include "ui/shell/folder_tree_model.h"
#include "ui/shell/item_list_model.h"
#include "ui/sync/sync_account_dialog.h"
#include "ui/sync/sync_accounts_page.h"
#include "ui/sync/sync_attention_dialog.h"
#include "ui/sync/sync_center.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include <condition_variable>
#include <mutex>

using namespace quillary;
using namespace quillary::test;

namespace {
constexpr const char* Synced = "My Contacts/Synced";
constexpr int Patience = 15000;

// Holds the sync thread at a request until the test lets it go.
class Gate
{
public:
    void HoldAt(int request)
    {
        std::lock_guard lock(m_mutex);
        m_holdAt = request;
    }
    void Open()
    {
        std::lock_guard lock(m_mutex);
        m_holdAt = 0;
        m_changed.notify_all();
    }
    bool Holding()
    {
        std::lock_guard lock(m_mutex);
        return m_holding;
    }
    void Pass(int request)
    {
        std::unique_lock lock(m_mutex);
        m_holding = m_holdAt > 0 && request >= m_holdAt;
        m_changed.wait(lock, [&] { return m_holdAt == 0 || request < m_holdAt; });
        m_holding = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_holdAt = 0;
    bool m_holding = false;
};

// The test's address book as the sync thread reaches it: through the gate, and only with the
// password it takes.
class GatedBook final : public DavTransport
{
public:
    GatedBook(FakeAddressBook& book, Gate& gate, bool passwordTaken)
        : m_book(book), m_gate(gate), m_passwordTaken(passwordTaken)
    {
    }
    DavStatus FindAddressBooks(const std::string& url, std::vector<DavAddressBook>& books) override
    {
        return Pass() ? m_book.FindAddressBooks(url, books) : Refused();
    }
    DavStatus MakeAddressBook(const std::string& url, const std::string& name, DavAddressBook& book) override
    {
        return Pass() ? m_book.MakeAddressBook(url, name, book) : Refused();
    }
    DavStatus ListCards(const DavAddressBook& book, std::vector<DavResource>& cards, std::string& token) override
    {
        return Pass() ? m_book.ListCards(book, cards, token) : Refused();
    }
    DavStatus ChangesSince(const DavAddressBook& book, const std::string& token, std::size_t known,
                           DavChanges& changes) override
    {
        return Pass() ? m_book.ChangesSince(book, token, known, changes) : Refused();
    }
    DavStatus FetchCards(const DavAddressBook& book, const std::vector<std::string>& hrefs,
                         std::vector<DavResource>& cards) override
    {
        return Pass() ? m_book.FetchCards(book, hrefs, cards) : Refused();
    }
    DavStatus PutCard(const std::string& href, const std::string& card, const std::string& ifMatch,
                      std::string& etag) override
    {
        return Pass() ? m_book.PutCard(href, card, ifMatch, etag) : Refused();
    }
    DavStatus DeleteCard(const std::string& href, const std::string& ifMatch) override
    {
        return Pass() ? m_book.DeleteCard(href, ifMatch) : Refused();
    }

private:
    bool Pass()
    {
        m_gate.Pass(++m_requests);
        return m_passwordTaken;
    }
    static DavStatus Refused() { return {DavFailure::Authentication, 401, "dav.example: 401 Unauthorized", {}}; }

    FakeAddressBook& m_book;
    Gate& m_gate;
    bool m_passwordTaken;
    int m_requests = 0;
};

SyncAccount Account()
{
    SyncAccount account;
    account.name = "Home";
    account.serverUrl = FakeAddressBook::Url;
    account.nodePath = Synced;
    return account;
}

SyncPasswords::Keyring NoKeyring()
{
    const PasswordResult none{PasswordOutcome::NoKeyring, {}, "no keyring"};
    return {[none](const std::string&, const std::string&) { return none; },
            [none](const std::string&, const std::string&, const std::string&) { return none; },
            [none](const std::string&, const std::string&) { return none; }};
}

QByteArray Data(const std::vector<std::string>& people)
{
    ItemTree tree;
    TreeNode& synced = *CreateItem(KindFolder, "Synced", "", "", tree.Root(), "", 0)->GetTreeNode();
    TreeNode& other = *CreateItem(KindFolder, "Other", "", "", tree.Root(), "", 0)->GetTreeNode();
    CreateItem(KindFolder, "Deep", "", "", other, "", 0);
    for (const std::string& name : people)
        AddPerson(synced, name, "Doe", "555 0100");
    return QByteArray::fromStdString(SavedTree(tree));
}

QString FileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

template <typename W> W* Child(QWidget& parent, const char* name)
{
    return parent.findChild<W*>(QString::fromLatin1(name));
}

// A server that sends every request to another one.
class MovingServer final : public DavTransport
{
public:
    DavStatus FindAddressBooks(const std::string& url, std::vector<DavAddressBook>&) override
    {
        DavStatus moved{DavFailure::Moved, 0,
                        url + ": the server moved the address book to https://elsewhere.example/ann/; confirm the new "
                              "address",
                        {}};
        moved.movedTo = "https://elsewhere.example/ann/";
        return moved;
    }
    DavStatus MakeAddressBook(const std::string&, const std::string&, DavAddressBook&) override { return {}; }
    DavStatus ListCards(const DavAddressBook&, std::vector<DavResource>&, std::string&) override { return {}; }
    DavStatus ChangesSince(const DavAddressBook&, const std::string&, std::size_t, DavChanges&) override { return {}; }
    DavStatus FetchCards(const DavAddressBook&, const std::vector<std::string>&, std::vector<DavResource>&) override
    {
        return {};
    }
    DavStatus PutCard(const std::string&, const std::string&, const std::string&, std::string&) override { return {}; }
    DavStatus DeleteCard(const std::string&, const std::string&) override { return {}; }
};
} // namespace

class SynchronizationTest : public QObject
{
    Q_OBJECT

private:
    MainWindowFixture m_fixture;
    FakeAddressBook m_server;
    Gate m_gate;
    std::string m_password; // the one the server takes; empty: any

    void Open(const std::vector<std::string>& people, bool withAccount = true)
    {
        m_fixture.Open(Data(people), [&](TProfileFile& settings) {
            if (withAccount)
                WriteSyncSettings(settings, {15, 0, {Account()}});
        });
        m_fixture.form->Sync().Passwords().SetKeyring(NoKeyring());
    }
    TMainForm& Form() { return *m_fixture.form; }
    SyncCenter& Sync() { return Form().Sync(); }
    // Starts a round as the menu does and waits for its end; the status bar's text.
    QString Synchronize()
    {
        Form().SynchronizeAction()->trigger();
        return WaitForRound();
    }
    QString WaitForRound()
    {
        if (!QTest::qWaitFor([&] { return !Sync().IsRunning(); }, Patience))
            return QStringLiteral("still running");
        return Child<QLabel>(Form(), "SyncPanel")->text();
    }
    bool Knows(const std::string& fact) { return ContactFacts(Form().Tree()).find(fact) != std::string::npos; }
    TPartyObject* Party(const std::string& title) { return FindParty(Form().Tree(), title); }
    QString DataFile() { return FileText(Form().DataFile()); }
    // Runs the Options dialog with work done on it, then OK.
    void InOptions(const std::function<void(SyncAccountsPage&)>& work)
    {
        QTimer::singleShot(0, this, [work] {
            auto* dialog = qobject_cast<TOptionPages*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* page = dialog->findChild<SyncAccountsPage*>();
            QVERIFY(page);
            dialog->findChild<QTabWidget*>()->setCurrentWidget(page);
            work(*page);
            dialog->accept();
        });
        Form().OptionsItemClick();
    }

private slots:
    void init()
    {
        m_server = FakeAddressBook();
        m_server.Write(std::string(FakeAddressBook::Path) + "bob.vcf", OtherCard("bob", "Bob", "Roe", {"TEL:555 0200"}));
        m_password.clear();
        SyncCenter::MakeTransport = [this](const SyncAccount&, const std::string& password) {
            return std::make_unique<GatedBook>(m_server, m_gate, m_password.empty() || password == m_password);
        };
        Questions::SetHook([](const QString&, const QString&) { return QMessageBox::Yes; });
    }

    void cleanup()
    {
        m_gate.Open();
        m_fixture.form.reset();
        SyncCenter::MakeTransport = MakeQtTransport;
        SyncAccountsPage::EditAccount = {};
        Questions::SetHook({});
    }

    void optionsKeepAccountsInTheSettingsAndPasswordsOnlyInMemoryWithoutAKeyring()
    {
        Open({"Jane"}, false);
        m_password = "s3cret";
        SyncAccount home = Account();
        home.user = "ann";
        SyncAccountsPage::EditAccount = [&](QWidget*, const SyncAccount&, const QString&, ItemTree&,
                                            SyncWorker::TransportMaker) {
            return std::make_optional(std::make_pair(home, QStringLiteral("s3cret")));
        };
        InOptions([](SyncAccountsPage& page) {
            QVERIFY(Child<QLabel>(page, "KeyringNote")->text().contains(QStringLiteral("No keyring")));
            Child<QPushButton>(page, "AddAccount")->click();
            Child<QSpinBox>(page, "Interval")->setValue(5);
        });
        const QString settings = FileText(m_fixture.dir->filePath(QStringLiteral("kpx.ini")));
        QVERIFY2(settings.contains(QStringLiteral("Account1Server=https://dav.example/user/contacts/")),
                 qPrintable(settings));
        QVERIFY(settings.contains(QStringLiteral("Account1User=ann")));
        QVERIFY(settings.contains(QStringLiteral("Interval=5")));
        QVERIFY(!settings.contains(QStringLiteral("s3cret")));
        QVERIFY(!DataFile().contains(QStringLiteral("s3cret")));

        // The password typed in is the one the round uses.
        QCOMPARE(Synchronize(), QStringLiteral("Synchronized: 1 in, 1 out"));
        QVERIFY(Party("Bob Roe"));
        const auto state = SyncStatePath(Form().DataFile().toStdString(), FakeAddressBook::Url);
        QVERIFY(std::filesystem::exists(state));
        QVERIFY(!FileText(QString::fromStdString(state.string())).contains(QStringLiteral("s3cret")));

        // Removed, the account forgets its state and nothing else.
        InOptions([](SyncAccountsPage& page) {
            Child<QListWidget>(page, "Accounts")->setCurrentRow(0);
            Child<QPushButton>(page, "RemoveAccount")->click();
            QCOMPARE(Child<QListWidget>(page, "Accounts")->count(), 0);
        });
        QVERIFY(!std::filesystem::exists(state));
        QVERIFY(!FileText(m_fixture.dir->filePath(QStringLiteral("kpx.ini"))).contains(QStringLiteral("Account1")));
        QVERIFY(Party("Bob Roe") && Party("Jane Doe"));
        QCOMPARE(m_server.Cards().size(), 2U);
    }

    void anAddressNeverKeepsCredentialsNorFollowsAServerElsewhereUnasked()
    {
        Open({"Jane"}, false);
        SyncAccount typed = Account();
        typed.serverUrl = "https://ann%40home:pa%3Ass@dav.example/user/";
        SyncAccount asked;
        std::string password;
        SyncAccountDialog dialog(&Form(), typed, QString(), Form().Tree(),
                                 [&](const SyncAccount& account, const std::string& given) -> std::unique_ptr<DavTransport> {
                                     asked = account;
                                     password = given;
                                     return std::make_unique<MovingServer>();
                                 });
        // Asked to take the new address: the question is answered Yes (init's hook).
        QVERIFY(!dialog.FindBooks());
        QCOMPARE(asked.serverUrl, std::string("https://dav.example/user/"));
        QCOMPARE(asked.user, std::string("ann@home"));
        QCOMPARE(password, std::string("pa:ss"));
        QCOMPARE(dialog.Account().serverUrl, std::string("https://elsewhere.example/ann/"));
        QCOMPARE(dialog.Password(), QStringLiteral("pa:ss"));
        QVERIFY(ProcessHoldsSecrets());
    }

    void aRoundRunsInTheBackgroundWhileTheWindowGoesOnWorking()
    {
        Open({"Jane"});
        for (const char* name : {"cy", "di"})
            m_server.Write(std::string(FakeAddressBook::Path) + name + ".vcf", OtherCard(name, name, "Far"));
        QTreeView& folders = Form().FoldersView();
        FolderTreeModel& model = Form().TreeModel();
        TreeNode* deep = FindNodeByPath(Form().Tree().Root(), "My Contacts/Other/Deep");
        Form().SelectNode(*deep);
        QVERIFY(folders.isExpanded(model.IndexOf(deep->Parent())));

        m_gate.HoldAt(1);
        Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
        QTest::keyClick(&folders, Qt::Key_F9);
        QTRY_VERIFY_WITH_TIMEOUT(m_gate.Holding(), Patience);
        QVERIFY(Sync().IsRunning());
        // The window answers: the find box finds, a folder is made, the selection goes back.
        QVERIFY(Form().Locate(QStringLiteral("Jane Doe")));
        CreateItem(KindFolder, "Made Meanwhile", "", "", *deep->Parent(), "", 0);
        Form().SelectNode(*deep);
        m_gate.Open();

        QCOMPARE(WaitForRound(), QStringLiteral("Synchronized: 3 in, 1 out"));
        // What came in is in the folder, the selection and the opened folders stayed, and the
        // data file holds the user's change with the sync's.
        QCOMPARE(Form().SelectedNode(), deep);
        QVERIFY(folders.isExpanded(model.IndexOf(deep->Parent())));
        QVERIFY(Party("Bob Roe") && Party("cy Far") && Party("di Far"));
        const QString data = DataFile();
        QVERIFY(data.contains(QStringLiteral("Bob Roe")));
        QVERIFY(data.contains(QStringLiteral("Made Meanwhile")));
        Form().SelectNode(*FindNodeByPath(Form().Tree().Root(), Synced));
        QCOMPARE(Form().ListModel().rowCount(), 4);
        QCOMPARE(Synchronize(), QStringLiteral("Synchronized: 0 in, 0 out"));
    }

    void theOrderlyEndDuringARoundEndsItCleanlyAndSaves()
    {
        Open({"Jane", "Joe"});
        // Held at the first upload, after the server's card came in.
        m_gate.HoldAt(4);
        Sync().SyncNow();
        QTRY_VERIFY_WITH_TIMEOUT(m_gate.Holding(), Patience);
        QTimer::singleShot(200, this, [this] { m_gate.Open(); });
        QVERIFY(Form().SaveOnExit());
        QVERIFY(!Sync().IsRunning());
        QVERIFY(DataFile().contains(QStringLiteral("Bob Roe")));
        const QString dataFile = Form().DataFile();
        m_fixture.form.reset();

        // The next start goes on where the round stopped, and then finds nothing more to do.
        m_fixture.form = std::make_unique<DesktopWindow>(*m_fixture.settings, dataFile);
        Form().Sync().Passwords().SetKeyring(NoKeyring());
        QCOMPARE(Synchronize().left(13), QStringLiteral("Synchronized:"));
        QCOMPARE(Synchronize(), QStringLiteral("Synchronized: 0 in, 0 out"));
        QCOMPARE(m_server.Cards().size(), 3U);
        const std::string facts = ContactFacts(Form().Tree());
        QCOMPARE(facts.find("person Bob Roe"), facts.rfind("person Bob Roe"));
    }

    void anItemOpenForEditingWaitsForTheNextRound()
    {
        Open({"Jane"});
        QCOMPARE(Synchronize(), QStringLiteral("Synchronized: 1 in, 1 out"));
        std::string bob = m_server.Cards().at(std::string(FakeAddressBook::Path) + "bob.vcf").card;
        bob.replace(bob.find("555 0200"), 8, "555 0299");
        m_server.Write(std::string(FakeAddressBook::Path) + "bob.vcf", bob);

        QString whileOpen;
        QTimer::singleShot(0, this, [&] {
            Sync().SyncNow();
            whileOpen = WaitForRound();
            QApplication::activeModalWidget()->close();
        });
        Party("Bob Roe")->EditProperties();
        QCOMPARE(whileOpen, QStringLiteral("Synchronized: 0 in, 0 out (1 waiting while open for editing)"));
        QVERIFY(!Knows("555 0299"));

        QCOMPARE(Synchronize(), QStringLiteral("Synchronized: 1 in, 0 out"));
        QVERIFY(Knows("555 0299"));
    }

    void aCardTooLargeToTakeIsToldInTheStatusAndAsksNothing()
    {
        Open({"Jane"});
        QCOMPARE(Synchronize(), QStringLiteral("Synchronized: 1 in, 1 out"));
        m_server.Write(std::string(FakeAddressBook::Path) + "big.vcf",
                       "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:big\r\nFN:Pat Photo\r\nPHOTO:" +
                           std::string(MaxCardBytes, 'Q') + "\r\nEND:VCARD\r\n");
        QCOMPARE(Synchronize(),
                 QStringLiteral("Synchronized: 0 in, 0 out (1 of the server's cards not taken: larger than a card may be)"));
        QVERIFY(!Knows("Pat Photo"));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void aCategoryTheServerBringsTakesAFreeSlotInTheFilterListAndTheSettings()
    {
        Open({"Jane"});
        m_server.Write(std::string(FakeAddressBook::Path) + "cy.vcf",
                       OtherCard("cy", "Cy", "Ode", {"CATEGORIES:Tea club,User Defined 3"}));
        QCOMPARE(Synchronize(), QStringLiteral("Synchronized: 2 in, 1 out"));
        auto* filter = Child<QListWidget>(Form(), "FilterListBox");
        QCOMPARE(filter->item(0)->text(), QStringLiteral("Tea club"));
        QCOMPARE(filter->item(1)->text(), QStringLiteral("User Defined 2"));
        QCOMPARE(ReadCategoryNames(*m_fixture.settings)[0], std::string("Tea club"));
        QVERIFY(FileText(QString::fromStdString(m_fixture.settings->Path().string())).contains(QStringLiteral("Tea club")));
        QCOMPARE(Party("Cy Ode")->GetCategories(), 0b101);
        QCOMPARE(Synchronize(), QStringLiteral("Synchronized: 0 in, 0 out"));
    }

    void aRefusedMassDeletionAsksAndPausesTheAccountUntilTheUserDecides()
    {
        Open({"Jane", "Joe"});
        QCOMPARE(Synchronize(), QStringLiteral("Synchronized: 1 in, 2 out"));
        const std::map<std::string, DavResource> cards = m_server.Cards();
        for (const auto& [href, card] : cards)
            m_server.Remove(href);

        const auto attention = [] {
            const auto dialogs = QApplication::topLevelWidgets();
            for (QWidget* widget : dialogs)
                if (auto* dialog = qobject_cast<SyncAttentionDialog*>(widget); dialog && dialog->isVisible())
                    return dialog;
            return static_cast<SyncAttentionDialog*>(nullptr);
        };
        Synchronize();
        QTRY_VERIFY(attention());
        QCOMPARE(attention()->findChild<QListWidget*>()->count(), 3);
        attention()->reject();
        QVERIFY(ReadSyncSettings(*m_fixture.settings).accounts.at(0).paused);
        QVERIFY(Party("Jane Doe") && Party("Joe Doe") && Party("Bob Roe"));
        // Automatic rounds leave a paused account alone; the menu's asks again.
        Sync().Start();
        QVERIFY(!Sync().IsRunning());

        Synchronize();
        QTRY_VERIFY(attention());
        attention()->accept();
        WaitForRound();
        QVERIFY(!Party("Jane Doe") && !Party("Joe Doe") && !Party("Bob Roe"));
        QVERIFY(!ReadSyncSettings(*m_fixture.settings).accounts.at(0).paused);
    }
};

QTEST_MAIN(SynchronizationTest)
#include "synchronization_test.moc"
