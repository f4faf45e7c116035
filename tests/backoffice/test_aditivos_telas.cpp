// The person data dialog through its widgets: only blanks open, the rules of its confirmation for a
// telemedicine add-on, and the "Alterar Dados" refusals.
#include "tests/backoffice/FixtureAditivos.h"
#include "tests/support/SegredosDeTeste.h"
#include "tests/support/Modal.h"
#include "tests/support/Peers.h"
#include "backoffice/solicitacao/ArquivosSolicitacao.h"
#include "backoffice/telas/frmIncluirDependenteCPD.h"
#include "core/ui/FloatEdt.h"
#include "core/util/IniFile.h"
#include "backoffice/telas/frmAlterarCpfNascimentoCliente.h"
#include "backoffice/telas/PaginasAditivo.h"
#include "backoffice/telas/frmCadSolicitacaoCPD.h"
#include "core/frmMontaCheckBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using testsupport::MessageRecorder;
using namespace backoffice;

// Each test opens the real form or dialog, sets its widgets the way a user would and then reads
// back the recorded messages, the list rows or the database. A dialog that opens in the middle of
// a click blocks that click, so its answer has to be registered beforehand, through
// marcaNoSeletor, NoSeletor or QuandoModal.
class TelaAditivo : public testsupport::FixtureAditivos {
protected:
    // The entry form of contract 501 for the add-on kinds given; the seller picker answers seller 60.
    void abre(TfrmCadSolicitacaoCPD &c, void (*liga)(FlagsSolicitacao &))
    {
        // The contract and the flags go in before show(), so anything the form reads while showing
        // finds them already there. Aditivos is touched after it.
        c.idContrato = 501;
        liga(c.flags);
        c.show();
        // Stands in for the seller picker. The keys of this map matter: the name is what the
        // seller edit shows, and the id 60 is what the alteration test finds saved in
        // idFuncionarioNovo.
        c.Aditivos->EscolheFuncionario = [] {
            return QVariantMap{{QStringLiteral("idFuncionario"), 60}, {QStringLiteral("nmFuncionario"), QStringLiteral("VENDEDOR ADITIVO")}};
        };
    }
    // Picks the entry whose item data is `id`, as a user would. The id must be in the list:
    // findData gives -1 for an unknown one, and that index leaves the combo with nothing selected.
    static void escolhe(QComboBox *c, int id)
    {
        // Changing the index from code does not raise activated(), which Qt keeps for a choice
        // made by the user, so the signal is emitted by hand for the handlers connected to it.
        c->setCurrentIndex(c->findData(id));
        emit c->activated(c->currentIndex());
    }
    // The next check list answers the persons named (all unchecked at first).
    static void marcaNoSeletor(QStringList nomes, QStringList *oferecidos = nullptr)
    {
        // The callback runs later, when the list opens, after this function has returned. The
        // names are therefore captured by value, while `oferecidos` is the caller's list and must
        // still exist when the caller clicks.
        testsupport::NoSeletor<TfrmMontaCheckBox>([nomes, oferecidos](TfrmMontaCheckBox *f) {
            for (int i = 0; i < f->clbLista->count(); ++i) {
                QListWidgetItem *it = f->clbLista->item(i);
                EXPECT_EQ(it->checkState(), Qt::Unchecked);
                if (oferecidos)
                    *oferecidos << it->text();
                // Matching is by the exact text shown. A name that is not offered is skipped
                // without a failure, so callers check the resulting rows or the offered names
                // themselves.
                if (nomes.contains(it->text()))
                    it->setCheckState(Qt::Checked);
            }
            // An empty list of names means the user cancels; otherwise the dialog is confirmed
            // with the marked persons.
            if (nomes.isEmpty())
                f->btnCancel->click();
            else
                f->btnConfirma->click();
        });
    }
};

// Follows an inclusion from the first refusal to the saved invoice. The steps build on each other:
// service 801 is row 0 and service 802 is row 1 of lvServicos for the rest of the test.
TEST_F(TelaAditivo, InclusaoPelaAbaComFatura)
{
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    abre(c, [](FlagsSolicitacao &f) { f.flAditivo = true; });
    PaginasAditivo &p = *c.Aditivos;
    EXPECT_EQ(c.pgc1->tabText(c.pgc1->currentIndex()), QStringLiteral("Aditivos"));
    EXPECT_EQ(p.cbbServico->itemText(0), QStringLiteral("-- SELECIONE UM ADITIVO"));

    // Refusals in their order.
    p.btnAddServico->click();
    // Between one click and the next just one missing item is supplied, so each message shows
    // which check comes next: service, then adhesion date, then seller.
    EXPECT_EQ(msgs.last(), QStringLiteral("Escolha um Serviço pra adicionar!"));
    escolhe(p.cbbServico, 801);
    p.btnAddServico->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("ATENÇÃO! A data de Adesão é inválida!"));
    p.edtAdesaoServico->setText(QStringLiteral("10/01/2024"));
    // setText() does not raise editingFinished(), and the grace date is worked out on that signal.
    // It lies 90 days ahead: from 10/01/2024, 21 days reach the end of January, 29 the end of
    // February, 31 the end of March, and 9 more give 09/04/2024.
    emit p.edtAdesaoServico->editingFinished();
    EXPECT_EQ(p.edtCarenciaServico->text(), QStringLiteral("09/04/2024"));
    p.btnAddServico->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("ATENÇÃO! Informe o Nome do Funcionário!"));
    p.btnFuncionarioTaxa->click();
    EXPECT_EQ(p.edtFuncionarioTaxa->text(), QStringLiteral("VENDEDOR ADITIVO"));
    // isHidden() tells whether the widget itself was hidden, whatever its parents' state. A plain
    // visibility check would also be satisfied by a page that is not on show.
    EXPECT_TRUE(p.cbbFormaPagamento->isHidden()) << "the adhesion is charged for this seller";
    p.btnAddServico->click();
    ASSERT_EQ(p.lvServicos->topLevelItemCount(), 1);
    EXPECT_EQ(p.lvServicos->topLevelItem(0)->text(1), QStringLiteral("25,00"));

    // The insurance charged per person: nobody chosen adds nothing; the three persons make 90.
    escolhe(p.cbbServico, 802);
    // The date is entered again before every add of the insurance, so these steps do not depend on
    // what the form keeps after a choice or a refusal.
    p.edtAdesaoServico->setText(QStringLiteral("10/01/2024"));
    emit p.edtAdesaoServico->editingFinished();
    marcaNoSeletor({});
    p.btnAddServico->click();
    // Just the end of the message is compared. Cancelling the person list must leave the service
    // list with the single row it had.
    EXPECT_TRUE(msgs.last().endsWith(QStringLiteral("Selecione os Cliente que irão fazer parte deste novo Aditivo")));
    EXPECT_EQ(p.lvServicos->topLevelItemCount(), 1);
    QStringList oferecidos;
    marcaNoSeletor({QStringLiteral("MARIA DA SILVA"), QStringLiteral("JOAO DA SILVA"), QStringLiteral("ANA DA SILVA")}, &oferecidos);
    p.edtAdesaoServico->setText(QStringLiteral("10/01/2024"));
    emit p.edtAdesaoServico->editingFinished();
    p.btnAddServico->click();
    EXPECT_EQ(oferecidos.size(), 3);
    ASSERT_EQ(p.lvServicos->topLevelItemCount(), 2);
    // The row's value is the price per person times the persons chosen: 3 x 30 = 90.
    EXPECT_EQ(p.lvServicos->topLevelItem(1)->text(1), QStringLiteral("90,00"));
    ASSERT_EQ(p.lvDependentesAditivoCobrancaIndividual->topLevelItemCount(), 3);
    EXPECT_TRUE(p.btnOpcoesAditivo->isEnabled());

    // A person complete for the insurance cannot be edited; "Incluir" offers nobody already listed.
    p.lvDependentesAditivoCobrancaIndividual->setCurrentItem(p.lvDependentesAditivoCobrancaIndividual->topLevelItem(0));
    // The refusal comes before any dialog opens, which is why no modal answer is registered for
    // this trigger.
    p.AlterarDados1->trigger();
    EXPECT_EQ(msgs.last(), QStringLiteral("Pessoa Já possui os dados Principais Informada! Impossível Alterar Por Aqui"));
    p.lvServicos->setCurrentItem(p.lvServicos->topLevelItem(1));
    // marcaNoSeletor appends to the list it is given, so the three names from the earlier add have
    // to be cleared first. Otherwise the emptiness check below would fail on them.
    oferecidos.clear();
    marcaNoSeletor({}, &oferecidos);
    p.Incluir1->trigger();
    EXPECT_TRUE(oferecidos.isEmpty());

    // Removing a person brings the row to 60; the save writes the invoice of 85.
    p.lvDependentesAditivoCobrancaIndividual->setCurrentItem(p.lvDependentesAditivoCobrancaIndividual->topLevelItem(0));
    // Removing a person also recalculates the insurance row, to 2 x 30 = 60. The invoice checked
    // after the save is that plus the 25 of service 801, hence 85.00.
    p.Remover1->trigger();
    EXPECT_EQ(p.lvServicos->topLevelItem(1)->text(1), QStringLiteral("60,00"));
    c.imgConfirmaSelecionado->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Solicitação Gravada com Sucesso!"));
    EXPECT_EQ(ownerValue("select vlFatura::text from cntFatura where idTipoFatura = 14").toString(), QStringLiteral("85.00"));
    // One add-on row per service, both linked to the invoice; the persons are counted apart, in
    // the table of individual charges, where the removed one must not appear.
    EXPECT_EQ(conta("select count(*) from cpdAditivo where idFatura is not null"), 2);
    EXPECT_EQ(conta("select count(*) from cpdAditivoDependenteCobrancaIndividual"), 2);
}

// Alteration and exclusion are filled in on the same form and saved with one click, which stores
// two requests.
TEST_F(TelaAditivo, AlteracaoEExclusaoPelasAbas)
{
    // Fee 804 becomes one charged per person, held by 701 and 703, so its exclusion has persons to
    // ask for. This is done before the form exists, so whatever it loads already reflects it.
    sql(QStringLiteral("update cntServico set flCobrancaIndividual = true where idServico = 804;"
                       "insert into cntServicoCliente (idContrato, idServico, idPessoa) values (501, 804, 701), (501, 804, 703);"));
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    abre(c, [](FlagsSolicitacao &f) { f.flAditivoAlteracao = f.flAditivoExclusao = true; });
    PaginasAditivo &p = *c.Aditivos;
    // The current fee stays closed until its check box is ticked. click() is used because it
    // toggles the box and raises the signals a user's click would.
    EXPECT_FALSE(p.cbbTaxaAtual->isEnabled());
    p.chkAlterarTaxa->click();
    escolhe(p.cbbTaxaAtual, 804);
    EXPECT_EQ(p.edtTaxaAdesaoAtual->text(), QStringLiteral("10/01/2023"));
    // The count includes the entry at index 0. The candidate fee, 805, sits at index 1.
    ASSERT_EQ(p.cbbNovaTaxa->count(), 2) << "only the other fee of the family";
    EXPECT_EQ(p.cbbNovaTaxa->itemData(1).toInt(), 805);
    escolhe(p.cbbNovaTaxa, 805);
    p.edtAdesaoTaxaAlteracao->setText(QStringLiteral("10/01/2024"));
    emit p.edtAdesaoTaxaAlteracao->editingFinished();
    EXPECT_EQ(p.edtCarenciaTaxaAltera->text(), QStringLiteral("09/04/2024"));
    p.btnFuncionarioTAxaNova->click();

    // The fee charged per person: its persons chosen; the Delete key takes one off again.
    p.chkRemoverTaxa->click();
    p.Button1->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Escolha um Serviço pra Remover!"));
    escolhe(p.cbbTaxaremover, 804);
    marcaNoSeletor({QStringLiteral("MARIA DA SILVA"), QStringLiteral("ANA DA SILVA")});
    p.Button1->click();
    ASSERT_EQ(p.lvRemoverPessoasPlano->topLevelItemCount(), 2);
    // Row 1 is made current first because the key acts on the current row. The event is sent
    // straight to the list, so the test needs neither keyboard focus nor an active window.
    p.lvRemoverPessoasPlano->setCurrentItem(p.lvRemoverPessoasPlano->topLevelItem(1));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(p.lvRemoverPessoasPlano, &del);
    EXPECT_EQ(p.lvRemoverPessoasPlano->topLevelItemCount(), 1);
    // The exclusion has no file yet, so this save is refused. The count of two requests further
    // down also shows that the refused click stored nothing: a leftover from it would raise that
    // count.
    c.imgConfirmaSelecionado->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Adicione Pelo Menos um Arquivo!"));
    // A signed term as the upload left it.
    c.Dados.aditivoExclusao.arquivos = {{0, QStringLiteral("termo.pdf"), QStringLiteral("250101-termo.pdf"), QStringLiteral("1 KB")}};
    c.imgConfirmaSelecionado->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Solicitação Gravada com Sucesso!"));
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao where idOperacao = 10"), 2);
    // dtAdesao holds the adhesion date of the current fee, 10/01/2023, and not the 10/01/2024
    // typed for the new one. Both services and the new seller travel in the same row.
    EXPECT_EQ(ownerValue("select idServico || '>' || idServicoNovo || '|' || dtAdesao || '|' || idFuncionarioNovo from cpdAditivo"
                         " where flAlteracao").toString(),
              QStringLiteral("804>805|2023-01-10|60"));
    // Two persons were marked and one was taken off with the Delete key, so a single person is
    // written for the exclusion.
    EXPECT_EQ(conta("select count(*) from cpdAditivoDependenteCobrancaIndividual where idServico = 804"), 1);
}

// Runs the dialog once per contact combination. The person has a CPF and a birth date but no
// phone, e-mail or RG, which decides the fields that open.
TEST_F(TelaAditivo, DadosDaPessoaParaTelemedicina)
{
    struct Caso {
        const char *nome;
        const char *fone, *email;
        bool aceito;
    };
    // One usable contact is enough. Ten digits without an e-mail are refused and eleven are
    // accepted; the incomplete "ana@" does no harm beside an eleven-digit mobile, and a valid
    // e-mail passes with no phone at all.
    const std::vector<Caso> casos{{"no contact", "", "", false},
                                  {"ten-digit mobile without e-mail", "8532345678", "", false},
                                  {"eleven-digit mobile", "85987654321", "", true},
                                  {"invalid e-mail beside an eleven-digit mobile", "85987654321", "ana@", true},
                                  {"valid e-mail alone", "", "ana@exemplo.com", true}};
    for (const Caso &x : casos) {
        // A new recorder per case, so last() cannot return a message left by the case before.
        MessageRecorder msgs;
        PessoaAditivo p;
        p.idPessoa = 703;
        p.nome = QStringLiteral("ANA DA SILVA");
        p.cpf = QStringLiteral("11144477735");
        p.nascimento = QStringLiteral("01/01/2001");
        p.teleMedicina = true;
        // "0" marks the person as incomplete. With "1" the call would be refused before the dialog
        // opened.
        p.completo = QStringLiteral("0");
        bool abertos[5] = {};
        QString recusa;
        // Capturing by reference works here because the dialog opens and closes inside the
        // AlterarDadosPessoaAditivo call below, while these locals are still alive.
        testsupport::QuandoModal([&](QWidget *w) {
            auto *f = qobject_cast<TfrmAlterarCpfNascimentoCliente *>(w);
            ASSERT_TRUE(f);
            EXPECT_EQ(f->lblNomeCliente->text(), QStringLiteral("ANA DA SILVA"));
            // The order of this array gives the indexes checked after the call: 0 and 1 are the
            // CPF and the birth date, 2 to 4 the blank fields. The enabled states are read before
            // anything is typed.
            QLineEdit *campos[5] = {f->EdtCdCPF, f->EdtDtNascimento, f->medtFoneSMS, f->EdtDsEmail, f->edtRG};
            for (int i = 0; i < 5; ++i)
                abertos[i] = campos[i]->isEnabled();
            f->medtFoneSMS->setText(QString::fromLatin1(x.fone));
            f->EdtDsEmail->setText(QString::fromLatin1(x.email));
            f->edtRG->setText(QStringLiteral("4455"));
            f->Button1->click();
            // A dialog still visible after the confirmation has refused it. The message is taken
            // before cancelling, and the cancel is needed because the call would otherwise never
            // return from the modal dialog.
            if (f->isVisible()) {
                recusa = msgs.last();
                f->Button2->click();
            }
        });
        const bool mudou = AlterarDadosPessoaAditivo(nullptr, &p);
        EXPECT_EQ(mudou, x.aceito) << x.nome;
        EXPECT_FALSE(abertos[0]) << "the known CPF stays closed";
        EXPECT_FALSE(abertos[1]) << "the known birth date stays closed";
        EXPECT_TRUE(abertos[2] && abertos[3] && abertos[4]) << x.nome;
        if (x.aceito) {
            // On acceptance the typed values are copied into the caller's row, while the CPF that
            // was already known stays as it was.
            EXPECT_EQ(p.foneSMS, QString::fromLatin1(x.fone)) << x.nome;
            EXPECT_EQ(p.rg, QStringLiteral("4455")) << x.nome;
            EXPECT_EQ(p.cpf, QStringLiteral("11144477735"));
        } else {
            EXPECT_EQ(recusa, QStringLiteral("ATENÇÃO! Informe um telefone Contato ou um Email!")) << x.nome;
            EXPECT_TRUE(p.foneSMS.isEmpty() && p.rg.isEmpty()) << "cancelling leaves the row as it was";
        }
    }
}

// Covers the refusals given without a dialog, for no person and for a complete one, and then those
// given by the dialog when it is confirmed.
TEST_F(TelaAditivo, DadosDaPessoaRecusas)
{
    MessageRecorder msgs;
    EXPECT_FALSE(AlterarDadosPessoaAditivo(nullptr, nullptr));
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o Dependente Para Alterar os Dados!"));
    PessoaAditivo completa;
    completa.completo = QStringLiteral("1");
    EXPECT_FALSE(AlterarDadosPessoaAditivo(nullptr, &completa));
    EXPECT_EQ(msgs.last(), QStringLiteral("Pessoa Já possui os dados Principais Informada! Impossível Alterar Por Aqui"));
    // A wrong stored CPF cannot be confirmed; a missing birth date must be typed.
    struct Caso {
        const char *cpf, *nascimento, *mensagem;
    };
    // Each case breaks one rule. The first has a birth date but a CPF whose check digits do not
    // match; the second has a valid CPF and no birth date, so the check passes on to the date.
    for (const Caso &x : {Caso{"12345678900", "01/01/2000", "O CPF é Obrigatório E/OU foi Informado Errado!"},
                          Caso{"52998224725", "", "A Data de Nascimento é Obrigatório E/OU foi Informado Errado!"}}) {
        PessoaAditivo p;
        p.cpf = QString::fromLatin1(x.cpf);
        p.nascimento = QString::fromLatin1(x.nascimento);
        QString recusa;
        bool nascimentoAberto = false;
        testsupport::QuandoModal([&](QWidget *w) {
            auto *f = qobject_cast<TfrmAlterarCpfNascimentoCliente *>(w);
            ASSERT_TRUE(f);
            nascimentoAberto = f->EdtDtNascimento->isEnabled();
            f->Button1->click();
            recusa = msgs.last();
            f->Button2->click();
        });
        EXPECT_FALSE(AlterarDadosPessoaAditivo(nullptr, &p));
        EXPECT_EQ(recusa, QString::fromUtf8(x.mensagem));
        // The birth date opens for typing just when the stored one is blank: closed in the first
        // case, open in the second.
        EXPECT_EQ(nascimentoAberto, QString::fromLatin1(x.nascimento).isEmpty());
    }
}

// Two separate matters on one form: uploads that fail, on the inclusion and on the exclusion tab,
// and the buttons and lists that depend on an insurance being listed.
TEST_F(TelaAditivo, AnexosEBeneficiarios)
{
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    abre(c, [](FlagsSolicitacao &f) { f.flAditivo = f.flAditivoExclusao = true; });
    PaginasAditivo &p = *c.Aditivos;
    // A failed upload leaves both file lists as they were.
    p.EscolheArquivo = [] { return QStringLiteral("/nao/existe/ficha.pdf"); };
    // The chosen path does not exist, so the upload cannot succeed. Both tabs take the file from
    // the same EscolheArquivo but report the failure with different messages.
    p.IncluirAnexo1->trigger();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Falha ao anexar arquivos! ERRO: "))) << msgs.last().toStdString();
    EXPECT_EQ(p.lvAnexos->topLevelItemCount(), 0);
    p.chkRemoverTaxa->click();
    p.btnAnexar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!"));
    EXPECT_EQ(p.lvAnexoTaxaRemover->topLevelItemCount(), 0);
    // After a failure the button must be back to its caption and enabled, or the user could not
    // try again.
    EXPECT_EQ(p.btnAnexar->text(), QStringLiteral("Anexar"));
    EXPECT_TRUE(p.btnAnexar->isEnabled());
    p.lvAnexoTaxaRemover->setCurrentItem(nullptr);
    p.btnRemover->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o Anexo que deseja excluir!"));

    // The insurance listed enables the beneficiaries; removing it empties them and disables the buttons.
    EXPECT_FALSE(p.btnAddCoberturaServico->isEnabled());
    p.btnFuncionarioTaxa->click();
    escolhe(p.cbbServico, 802);
    p.edtAdesaoServico->setText(QStringLiteral("10/01/2024"));
    emit p.edtAdesaoServico->editingFinished();
    marcaNoSeletor({QStringLiteral("MARIA DA SILVA")});
    p.btnAddServico->click();
    ASSERT_EQ(p.lvServicos->topLevelItemCount(), 1);
    EXPECT_TRUE(p.btnAddCoberturaServico->isEnabled() && p.btnDelCoberturaServico->isEnabled());
    BeneficiarioAditivo b;
    b.nome = QStringLiteral("PEDRO DA SILVA");
    b.porcentagem = QStringLiteral("100");
    // The beneficiary is put straight into the form's data, without going through the coverage
    // dialog.
    c.Dados.aditivo.beneficiarios = {b};
    p.lvServicos->setCurrentItem(p.lvServicos->topLevelItem(0));
    // The service's current row is what gets removed. As it was the only insurance, its persons
    // leave their list and the coverage and options buttons close again.
    p.btnExcluiServico->click();
    EXPECT_EQ(p.lvServicos->topLevelItemCount(), 0);
    EXPECT_EQ(p.LSVBeneficiarioAditivo->topLevelItemCount(), 0);
    EXPECT_EQ(p.lvDependentesAditivoCobrancaIndividual->topLevelItemCount(), 0) << "its persons go with it";
    EXPECT_FALSE(p.btnAddCoberturaServico->isEnabled());
    EXPECT_FALSE(p.btnOpcoesAditivo->isEnabled());
}

// A file attached through the tab goes to the local storage peer and is listed; a beneficiary typed in the
// coverage dialog is listed; the save writes both under the request.
TEST_F(TelaAditivo, AnexoEnviadoEBeneficiarioPeloDialogo)
{
    MessageRecorder msgs;
    QTemporaryDir dir;
    // `dir` is declared before `s3`, so at the end of the test the peer is released first and the
    // folder it writes to is deleted afterwards.
    const std::unique_ptr<testsupport::PeerProcess> s3 = testsupport::startS3(dir.path() + QStringLiteral("/s3"));
    ASSERT_TRUE(s3 && s3->started()) << "S3 peer missing: run scripts/install-deps --test. " << (s3 ? s3->log().toStdString() : "");
    TIniFile &ini = *local->Ini;
    // The port is known once the peer has started, so the endpoint is written here, before the
    // form and its upload need it.
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Endpoint"), QStringLiteral("http://127.0.0.1:%1").arg(s3->port()));
    testsupport::DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveDeAcesso"), QStringLiteral("S3RVER"));
    testsupport::DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveSecreta"), QStringLiteral("S3RVER"));
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("EnderecoPorCaminho"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Bucket"), QStringLiteral("documentos"));
    // Erases the section when the test ends, also when an ASSERT returns early, so the ini does
    // not keep the address of a peer that is gone.
    struct Limpa {
        TIniFile &ini;
        ~Limpa() { ini.EraseSection(QStringLiteral("Armazenamento")); }
    } limpa{ini};
    // The dialog's coverage combo is searched by this name later on. Without the coverage and its
    // link to service 802 there would be nothing for findText to select.
    sql(QStringLiteral("insert into cntCobertura (idCobertura, nmCobertura, qtdBeneficiario) overriding system value values (71, 'MORTE ADITIVO', 3);"
                       "insert into cntServicoCobertura (idServico, idCobertura) values (802, 71);"));

    TfrmCadSolicitacaoCPD c;
    abre(c, [](FlagsSolicitacao &f) { f.flAditivo = true; });
    PaginasAditivo &p = *c.Aditivos;
    p.btnFuncionarioTaxa->click();
    escolhe(p.cbbServico, 802);
    p.edtAdesaoServico->setText(QStringLiteral("10/01/2024"));
    emit p.edtAdesaoServico->editingFinished();
    marcaNoSeletor({QStringLiteral("MARIA DA SILVA")});
    p.btnAddServico->click();
    ASSERT_EQ(p.lvServicos->topLevelItemCount(), 1) << msgs.last().toStdString();

    // The upload.
    const QString origem = dir.filePath(QStringLiteral("ficha adesão.pdf"));
    {
        // The inner block closes the file, and so flushes it to disk, before the upload reads it.
        QFile f(origem);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 ficha");
    }
    p.EscolheArquivo = [origem] { return origem; };
    p.IncluirAnexo1->trigger();
    ASSERT_EQ(p.lvAnexos->topLevelItemCount(), 1) << msgs.last().toStdString();
    // Column 2 carries the name under which the file was stored, which is also the one saved in
    // dsCaminho. Column 0 shows the cleaned name: "ficha adesão.pdf" became "ficha_adesao.pdf",
    // the space replaced and the accent dropped.
    const QString guardado = p.lvAnexos->topLevelItem(0)->text(2);
    EXPECT_EQ(p.lvAnexos->topLevelItem(0)->text(0), QStringLiteral("ficha_adesao.pdf"));
    // Looks at the peer's own folder, under the bucket and the request folder, to show that the
    // content really arrived and was not merely listed.
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/s3/documentos/") + PastaSolicitacaoCPD + guardado + QStringLiteral("._S3rver_object")))
        << guardado.toStdString();

    // The beneficiary, typed in the dialog the button opens.
    QStringList responsaveis;
    testsupport::NoSeletor<TfrmIncluirDependenteCPD>([&responsaveis](TfrmIncluirDependenteCPD *d) {
        for (int i = 0; i < d->cbbBeneficiarioResponsavel->count(); ++i)
            responsaveis << d->cbbBeneficiarioResponsavel->itemText(i);
        d->edtNomeDependente->setText(QStringLiteral("PEDRO BENEFICIARIO"));
        d->edtNascDepende->setText(QStringLiteral("02/03/1990"));
        d->edtCPFDepende->setText(QStringLiteral("11144477735"));
        d->cmbCobertura->setCurrentIndex(d->cmbCobertura->findText(QStringLiteral("MORTE ADITIVO")));
        d->edtPorcentagem->setText(QStringLiteral("100"));
        d->cbbBeneficiarioResponsavel->setCurrentIndex(d->cbbBeneficiarioResponsavel->findText(QStringLiteral("MARIA DA SILVA")));
        d->btnOK->click();
    });
    p.btnAddCoberturaServico->click();
    // Besides the prompt, the dialog offers the persons listed for the insurance. Only MARIA was
    // marked, so the other two of the contract must not appear.
    EXPECT_EQ(responsaveis, (QStringList{QStringLiteral("--ESCOLHA UM RESPONSÁVEL"), QStringLiteral("MARIA DA SILVA")}));
    ASSERT_EQ(p.LSVBeneficiarioAditivo->topLevelItemCount(), 1) << msgs.last().toStdString();
    QTreeWidgetItem *b = p.LSVBeneficiarioAditivo->topLevelItem(0);
    EXPECT_EQ(b->text(1), QStringLiteral("PEDRO BENEFICIARIO"));
    EXPECT_EQ(b->text(2), QStringLiteral("02/03/1990"));
    EXPECT_EQ(b->text(7), QStringLiteral("MORTE ADITIVO"));
    // The responsible person's key, 701, is kept as item data in column 15 and not as text; the
    // save writes it to idPessoaResponsavel.
    EXPECT_EQ(b->data(15, Qt::UserRole).toInt(), 701);

    c.imgConfirmaSelecionado->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Solicitação Gravada com Sucesso!"));
    EXPECT_EQ(conta("select count(*) from cpdArquivoAditivo where dsCaminho = :c", {{QStringLiteral("c"), guardado}}), 1);
    EXPECT_EQ(conta("select count(*) from cpdAditivoDependente where nmDependente = 'PEDRO BENEFICIARIO' and cdCPF = '11144477735'"
                    " and idPessoaResponsavel = 701 and nmCobertura = 'MORTE ADITIVO'"),
              1);
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/s3/documentos/") + PastaSolicitacaoCPD + guardado + QStringLiteral("._S3rver_object")))
        << "a saved request keeps its upload";
}
