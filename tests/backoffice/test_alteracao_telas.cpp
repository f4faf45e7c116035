// The contractual-change tabs through their widgets: the new holder picked from the contract (deceased and
// under-age refused, no birth date accepted, the civil values kept), the debit bank's masks as saved, the
// waiting date of a new adhesion, the migration invoice's label colours on reload, the insured tab following
// the picked plan, the address finder and its street in the residence tab.
#include "tests/backoffice/FixtureAlteracao.h"
#include "backoffice/telas/PaginasAlteracao.h"
#include "backoffice/telas/frmCadSolicitacaoCPD.h"
#include "backoffice/telas/frmLocalizaEndereco.h"
#include "core/ui/ExibicaoModal.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::MessageRecorder;
using namespace backoffice;

// Drives the change request form as a user would, by clicks, keys and actions, and then reads the
// saved row. abre() shows the form for contract 501 with the chosen flags. The pickers for person,
// plan, employee and attachment are callbacks on the Alteracao object that a test replaces with
// fixed answers, and the address finder is run through a replaced modal display. MessageRecorder
// catches the messages, so their last text tells whether a save was accepted. A reload needs
// getOP, the request id and the operation set on the form before abre() is called.
class TelaAlteracao : public testsupport::FixtureAlteracao {
protected:
    // The modal display is global and the address test installs a lambda that refers to its own
    // local variables. It has to be removed here, or a later dialog would call it after those
    // variables are gone.
    void TearDown() override
    {
        DefineExibidorModal({});
        FixtureAlteracao::TearDown();
    }
    // Contract and flags are assigned before show(), so that they are in place when the form
    // appears.
    void abre(TfrmCadSolicitacaoCPD &c, const FlagsSolicitacao &f)
    {
        c.idContrato = 501;
        c.flags = f;
        c.show();
    }
    // Builds the record a person picker would return. The name ends in a space, which the form has
    // to trim, and the religion is empty text, which has to be stored as null. No date of death
    // means the person is alive.
    static QVariantMap pessoa(int id, const QVariant &nascimento, int idade, const QVariant &falecimento = QVariant())
    {
        return {{QStringLiteral("idPessoa"), id}, {QStringLiteral("nmPessoa"), QStringLiteral("JOAO DA SILVA ")},
                {QStringLiteral("dtNascimento"), nascimento}, {QStringLiteral("Idade"), idade},
                {QStringLiteral("dtFalecimento"), falecimento}, {QStringLiteral("cdRG"), QStringLiteral("998877")},
                {QStringLiteral("cdCPF"), QStringLiteral("52998224725")}, {QStringLiteral("cdTelefones"), QStringLiteral("(19) 1111-2222")},
                {QStringLiteral("dsEstadoCivil"), QStringLiteral("SOLTEIRO(A)")}, {QStringLiteral("nmReligiao"), QString()},
                {QStringLiteral("nmProfissao"), QStringLiteral("PEDREIRO")}, {QStringLiteral("dsParentesco"), QStringLiteral("FILHO(A)")},
                {QStringLiteral("cdFoneSMS"), QStringLiteral("19977776666")}};
    }
};

TEST_F(TelaAlteracao, NovoTitularDoContratoGuardaOsDadosCivis)
{
    MessageRecorder msgs;
    FlagsSolicitacao f;
    f.flAlteracaoTitular = true;
    TfrmCadSolicitacaoCPD c;
    abre(c, f);
    EXPECT_EQ(c.Alteracao->edtTitularA->text(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(c.Alteracao->edtEmailA->text(), QStringLiteral("maria@exemplo.com"));
    // Button 1 puts a dependant in the holder's place and makes the person picker the source of
    // the new data.
    c.grpTipo->button(1)->click();   // "Substituir Titular Por Dependente"
    struct Caso {
        const char *nome;
        QVariantMap escolhida;
        const char *mensagem;   // empty: accepted
    };
    // The accepted person comes last because the rest of the test saves that choice. The deceased
    // one is 25, so age cannot be the reason for the refusal, and the minor's birth date is
    // counted back from today to stay 17 in later years. Without a birth date, the age of 0 must
    // not count as under age.
    const std::vector<Caso> casos{
        {"deceased", pessoa(702, QDate(2000, 1, 1), 25, QDate(2024, 1, 1)), "Pessoa escolhida é falecida. Não é possível alterar."},
        {"under 18", pessoa(702, QDate::currentDate().addYears(-17), 17), "Pessoa escolhida é Menor de Idade. Não é possível alterar."},
        {"no birth date", pessoa(702, QVariant(), 0), ""},
    };
    for (const Caso &k : casos) {
        msgs.clear();
        // The picker is handed the contract's number, 1001, and not its id, 501.
        c.Alteracao->EscolhePessoa = [&k](const QString &contrato) {
            EXPECT_EQ(contrato, QStringLiteral("1001"));
            return k.escolhida;
        };
        c.btnNovoTitular->click();
        EXPECT_EQ(msgs.last(), QString::fromUtf8(k.mensagem)) << k.nome;
        // An empty expected message stands for acceptance, so one field of the case drives both
        // checks: no message shown, and the name field marked as picked. A refusal must leave it
        // unmarked.
        EXPECT_EQ(TfrmCadSolicitacaoCPD::Escolhido(c.edtNovoTitular), QByteArray(k.mensagem).isEmpty()) << k.nome;
    }
    EXPECT_EQ(c.edtNovoTitular->text(), QStringLiteral("JOAO DA SILVA"));
    // The person picked has no birth date, so it is typed in by hand, together with the new
    // address, before saving.
    c.edtNovoNascimento->setText(QStringLiteral("01/01/2000"));
    c.edtEnderecoNovo->setText(QStringLiteral("RUA NOVA"));
    c.edtNumeroNovo->setText(QStringLiteral("5"));
    c.edtNovoCelular->setText(QStringLiteral("19977776666"));
    c.imgConfirmaSelecionado->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Solicitação Gravada com Sucesso!"));
    // Marital status, profession and kinship were not typed in: they come from the picked record
    // and must survive until the save. flAlteraEndereco is true because an address was entered
    // along with the new holder.
    EXPECT_EQ(ownerValue("select concat_ws('|', flSubstituiTitular, nmTitularPara, dsEstadoCivilPara, nmReligiaoPara is null,"
                         " nmProfissaoPara, nmParentescoPara, cdCPFPara, dsEmailDe, flAlteraEndereco) from cpdAlteracaoContratual")
                  .toString(),
              QStringLiteral("t|JOAO DA SILVA|SOLTEIRO(A)|t|PEDREIRO|FILHO(A)|52998224725|maria@exemplo.com|t"));
}

TEST_F(TelaAlteracao, AgenciaComAMascaraDoBanco)
{
    MessageRecorder msgs;
    FlagsSolicitacao f;
    f.flPagamento = true;
    // The same kind of input is saved by bank: for bank 4 the typed 12345 becomes 1234-5, while
    // for bank 1 the typed 1234 stays without a dash. Bank 1 must be the last, because the reload
    // further down uses the row it leaves and expects 1234.
    for (const auto &[banco, digitado, guardado] : std::vector<std::tuple<int, QString, QString>>{
             {4, QStringLiteral("12345"), QStringLiteral("1234-5")}, {1, QStringLiteral("1234"), QStringLiteral("1234")}}) {
        sql(QStringLiteral("delete from cpdAlteracaoContratual; delete from cpdSolicitacao;"));
        TfrmCadSolicitacaoCPD c;
        abre(c, f);
        EXPECT_EQ(c.cbbBancoDebito->itemText(0), QStringLiteral("-- Selecione o Banco --"));
        EXPECT_EQ(c.cbbBancoDebito->findText(QStringLiteral("BANCO ANTIGO")), -1);
        c.chkDebitoAutomatico->click();
        // The bank is chosen by its id and before the branch number is typed, since the mask of
        // that field depends on it.
        c.cbbBancoDebito->setCurrentIndex(c.cbbBancoDebito->findData(banco));
        c.edtCdCPFBancoDebito->setFocus();
        testsupport::digita(c.edtCdCPFBancoDebito, QStringLiteral("52998224725"));
        c.edtCdAgenciaBancoDebito->setFocus();
        // With a mask in place, typing starts at the cursor, so it is moved to the first position.
        // Keys are sent rather than setText() so that the input goes through the field as a user's
        // would.
        c.edtCdAgenciaBancoDebito->home(false);
        testsupport::digita(c.edtCdAgenciaBancoDebito, digitado);
        c.edtCdContaBancoDebito->home(false);
        testsupport::digita(c.edtCdContaBancoDebito, QStringLiteral("123456789"));
        c.imgConfirmaSelecionado->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("Solicitação Gravada com Sucesso!")) << banco;
        EXPECT_EQ(coluna("cdAgenciaBancoDebito").toString(), guardado) << banco;
        EXPECT_EQ(coluna("idBancoDebito").toInt(), banco);
    }
    // Stored with a bank no longer offered: it stays selectable on reload.
    sql(QStringLiteral("update cpdAlteracaoContratual set idBancoDebito = 5, cdContaOperacao = '013'; insert into cpdRejeicao (idSolicitacao, dsRejeicao)"
                       " select idSolicitacao, 'x' from cpdSolicitacao"));
    TfrmCadSolicitacaoCPD c;
    c.getOP = 1;
    // There is one request left in the table, so the count helper can be used to read its id.
    c.idSolicitacaoAlteracao = conta("select idSolicitacao from cpdSolicitacao");
    c.idOperacao = 3;
    // The flags of a stored request are rebuilt from the database, not repeated by the test. Bank
    // 5, absent from the list of a new request above, must now be in it because this request uses
    // it.
    abre(c, FlagsDaSolicitacao(&dm->ADOConnection1, c.idSolicitacaoAlteracao, 3));
    EXPECT_EQ(c.cbbBancoDebito->currentText(), QStringLiteral("BANCO ANTIGO"));
    EXPECT_EQ(c.edtCdAgenciaBancoDebito->text(), QStringLiteral("1234"));
    EXPECT_EQ(c.Alteracao->edtCdContaOperacao->text(), QStringLiteral("013"));   // kept by a correction
}

TEST_F(TelaAlteracao, PlanoCarenciaSeguradoEFaturaDeMigracao)
{
    MessageRecorder msgs;
    FlagsSolicitacao f;
    f.FlAlteraPlano = true;
    TfrmCadSolicitacaoCPD c;
    abre(c, f);
    EXPECT_EQ(c.Alteracao->edtPlanoA->text(), QStringLiteral("PLANO OURO"));
    // The insured tab starts hidden; it depends on the plan picked and not on the flags the form
    // was opened with.
    EXPECT_FALSE(c.pgc1->isTabVisible(pgSegurado));
    c.chkAlterarPlano->click();
    c.edtNovaAdesao->setFocus();
    c.edtNovaAdesao->home(false);
    // Just the digits are typed, as the field supplies the slashes. Return completes the entry,
    // and the waiting date must then read 01/05/2025, 90 days after 31 January.
    testsupport::digita(c.edtNovaAdesao, QStringLiteral("31012025"));
    testsupport::tecla(c.edtNovaAdesao, Qt::Key_Return);
    EXPECT_EQ(c.edtNovaCarencia->text(), QStringLiteral("01/05/2025"));

    int servicoAtual = 0;
    // The callback receives the service the contract has now, 801. Its answer gives the new
    // service, the name, the migration fee and whether the plan brings up the insured tab; here
    // 802, a fee of 50 and yes.
    c.Alteracao->EscolhePlano = [&](int atual) {
        servicoAtual = atual;
        return QList<PlanoEscolhido>{{802, QStringLiteral("PLANO DIAMANTE"), 50, true}};
    };
    c.Alteracao->acNovoPlano->trigger();
    EXPECT_EQ(servicoAtual, 801);
    EXPECT_EQ(msgs.last(), QStringLiteral("A Mudança deste Serviço irá gerar uma Migração de Plano!"));
    EXPECT_TRUE(c.pgc1->isTabVisible(pgSegurado));
    EXPECT_TRUE(c.flags.flAssegurado);
    // Going back to the current plan, with no fee, has to undo the first pick: the tab, its flag
    // and the fee label disappear again.
    c.Alteracao->EscolhePlano = [](int) { return QList<PlanoEscolhido>{{801, QStringLiteral("PLANO OURO"), 0, false}}; };
    c.Alteracao->acNovoPlano->trigger();
    EXPECT_FALSE(c.pgc1->isTabVisible(pgSegurado));
    EXPECT_FALSE(c.flags.flAssegurado);
    EXPECT_FALSE(c.Alteracao->lblvlMigracao->isVisibleTo(&c));
    // The third pick brings the fee back but leaves the insured tab out, so the request can be
    // saved without naming an insured person, and the migration invoice needed below is created.
    c.Alteracao->EscolhePlano = [](int) { return QList<PlanoEscolhido>{{802, QStringLiteral("PLANO DIAMANTE"), 50, false}}; };
    c.Alteracao->acNovoPlano->trigger();
    c.Alteracao->EscolheFuncionario = [] { return QStringLiteral("JOSE VENDEDOR"); };
    c.Alteracao->acFuncionarioPlano->trigger();
    c.imgConfirmaSelecionado->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Solicitação Gravada com Sucesso!"));
    const int id = conta("select idSolicitacao from cpdSolicitacao");
    sql(QStringLiteral("insert into cpdRejeicao (idSolicitacao, dsRejeicao) values (%1, 'x')").arg(id));

    // The reloaded request shows the invoice: paid green, overdue red, due later navy.
    struct Caso {
        const char *nome, *ajuste;
        QColor cor;
    };
    // The order matters: "overdue" clears the payment set by "paid", and "due" changes the due
    // date alone, relying on that. The due dates are one day before and after the database's
    // current date, so the cases do not age.
    const std::vector<Caso> casos{
        {"paid", "dtPago = now(), vlPago = 50", QColor(Qt::darkGreen)},
        {"overdue", "dtPago = null, vlPago = null, dtVencimento = current_date - 1", QColor(Qt::red)},
        {"due", "dtVencimento = current_date + 1", QColor(0, 0, 128)},
    };
    for (const Caso &k : casos) {
        sql(QStringLiteral("update cntFatura set %1 where idTipoFatura = 17").arg(QLatin1String(k.ajuste)));
        // A new form is opened for a case because the colour is worked out from the invoice while
        // the request loads.
        TfrmCadSolicitacaoCPD r;
        r.getOP = 2;
        r.idSolicitacaoAlteracao = id;
        r.idOperacao = 3;
        abre(r, FlagsDaSolicitacao(&dm->ADOConnection1, id, 3));
        // isVisibleTo() asks whether the label is shown inside the form, which does not depend on
        // the window itself being on screen.
        EXPECT_TRUE(r.Alteracao->lblvlMigracao->isVisibleTo(&r)) << k.nome;
        EXPECT_EQ(r.Alteracao->lblvlMigracao->palette().color(QPalette::WindowText), k.cor) << k.nome;
        EXPECT_EQ(r.edtNovoPlano->text(), QStringLiteral("PLANO DIAMANTE"));
    }
}

TEST_F(TelaAlteracao, LocalizadorDeEnderecoPreencheARua)
{
    MessageRecorder msgs;
    QStringList cidades, ruas;
    // Takes the place of the dialog's modal loop: the lambda works the finder while acEnderecoNovo
    // is still running and returns its result to the caller. The lists are copied into outer
    // variables, as the dialog may no longer exist when they are compared.
    DefineExibidorModal([&](QDialog *d) {
        // The cast is unchecked and holds because the address finder is the one dialog this test
        // opens.
        auto *l = static_cast<TfrmLocalizaEndereco *>(d);
        l->show();
        EXPECT_EQ(l->cbbEstado->itemText(0), QStringLiteral("-UF"));
        EXPECT_EQ(l->cbbCidade->count(), 0);
        // Selecting before a street is marked must give the message and leave the finder open, as
        // the steps below go on using it.
        l->btnSelecionar->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("Selecione um Endereço"));
        l->cbbEstado->setFocus();
        testsupport::tecla(l->cbbEstado, Qt::Key_Down);   // "MG": no city
        EXPECT_EQ(l->cbbCidade->count(), 0);
        EXPECT_EQ(l->lvEnderecos->topLevelItemCount(), 0);
        // From "-UF" the first key led to "MG", which empties both lists; the second reaches "SP".
        // City and district are then chosen without further input, so the streets are listed
        // straight away.
        testsupport::tecla(l->cbbEstado, Qt::Key_Down);   // "SP": its first city and district at once
        for (int i = 0; i < l->cbbCidade->count(); ++i)
            cidades << l->cbbCidade->itemText(i);
        for (int i = 0; i < l->lvEnderecos->topLevelItemCount(); ++i)
            ruas << l->lvEnderecos->topLevelItem(i)->text(0) + QLatin1Char('|') + l->lvEnderecos->topLevelItem(i)->text(1);
        // Row 1 is the second street, RUA DAS FLORES. Picking it rather than the first shows that
        // the marked row is the one returned.
        l->lvEnderecos->setCurrentItem(l->lvEnderecos->topLevelItem(1));
        l->btnSelecionar->click();
        return l->result();
    });
    FlagsSolicitacao f;
    f.flAlteraAdicionais = true;
    TfrmCadSolicitacaoCPD c;
    abre(c, f);
    EXPECT_EQ(c.Alteracao->edtEnderecoA->text(), QStringLiteral("RUA DAS FLORES Nº 10 - CENTRO , CAMPINAS - SP"));
    c.chkAlterarEndereco->click();
    c.Alteracao->acEnderecoNovo->trigger();
    EXPECT_EQ(cidades, (QStringList{QStringLiteral("CAMPINAS"), QStringLiteral("SAO PAULO")}));
    EXPECT_EQ(ruas, (QStringList{QStringLiteral("AVENIDA BRASIL|"), QStringLiteral("RUA DAS FLORES|13010-000")}));
    EXPECT_EQ(c.edtEnderecoNovo->text(), QStringLiteral("RUA DAS FLORES"));
    EXPECT_EQ(c.Alteracao->edtBairroNovo->text(), QStringLiteral("CENTRO"));
    EXPECT_EQ(c.Alteracao->edtCidadeNova->text(), QStringLiteral("CAMPINAS"));
    // The postal code field keeps its dash and blanks even when empty, so these are removed before
    // the check. It is empty although the list showed 13010-000 for this street, and the saved
    // cdCEP is null.
    EXPECT_TRUE(c.Alteracao->edtCdCEP->text().remove(QLatin1Char('-')).trimmed().isEmpty());
    // The finder supplies street, district and city but no house number, so this is typed before
    // saving.
    c.edtNumeroNovo->setText(QStringLiteral("77"));
    c.imgConfirmaSelecionado->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Solicitação Gravada com Sucesso!"));
    EXPECT_EQ(ownerValue("select concat_ws('|', dsEnderecoPara, nnEnderecoPara, nmBairroPara, nmCidadePara, cdCEP is null)"
                         " from cpdAlteracaoContratual")
                  .toString(),
              QStringLiteral("RUA DAS FLORES|77|CENTRO|CAMPINAS|t"));
}

TEST_F(TelaAlteracao, RenunciaAoSeguroGuardaOTermo)
{
    MessageRecorder msgs;
    // Person 701 is the holder, so the list of insured people must show one line of type "T".
    sql(QStringLiteral("update tbgPessoaFisica set flAsseguradoG36 = true where idPessoa = 701"));
    FlagsSolicitacao f;
    f.flAssegurado = true;
    TfrmCadSolicitacaoCPD c;
    abre(c, f);
    ASSERT_EQ(c.Alteracao->LvAssegurado->topLevelItemCount(), 1);
    EXPECT_EQ(c.Alteracao->LvAssegurado->topLevelItem(0)->text(0), QStringLiteral("T"));
    // A new insured person is picked first, so that the renunciation has something to discard.
    c.Alteracao->EscolhePessoa = [this](const QString &) { return pessoa(702, QDate(2000, 1, 1), 25); };
    c.Alteracao->acNome->trigger();
    EXPECT_EQ(c.edtNome->text(), QStringLiteral("JOAO DA SILVA"));
    EXPECT_FALSE(c.edtAnexoAbdicaSeguro->isVisibleTo(&c));
    c.chkAbreMaoSeguro->click();
    EXPECT_TRUE(c.edtAnexoAbdicaSeguro->isVisibleTo(&c));
    // The first attempt has no attachment and is refused. The form keeps its values, so the second
    // attempt needs nothing more than the file name.
    c.imgConfirmaSelecionado->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("ATENÇÃO! O anexo do Termo de Ciência da renuncia do seguro é Obrigatório!"));
    c.Alteracao->EnviaTermoRenuncia = [] { return QStringLiteral("250101120000000-termo_assinado.pdf"); };
    c.Alteracao->acAnexoAbdicaSeguro->trigger();
    c.imgConfirmaSelecionado->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Solicitação Gravada com Sucesso!"));
    // The name still entered in the form is not stored: the seven columns of the new insured
    // person are null. What remains is the flag, the previous insured person 701 and the attached
    // file's name.
    EXPECT_EQ(ownerValue("select concat_ws('|', flRenunciaSeguro, num_nulls(idPessoaSegurado, nmPessoaSegurado, cdCPFSegurado,"
                         " cdRGSegurado, dtNascimentoSegurado, cdTelefonesSegurado, cdFoneSMSSegurado), idPessoaAsseguradoAnterior,"
                         " urlAnexoTermoRenuncia) from cpdAlteracaoContratual")
                  .toString(),
              QStringLiteral("t|7|701|250101120000000-termo_assinado.pdf"));
}
