// The contractual-change and add-on viewers through their widgets: which panels a change shows, the navy
// "to" values, the kind texts, the dependant changes' order and colours, the renunciation term; the add-on's
// columns, kind, covered and individually billed persons and files; and the refusals that keep an unpaid
// migration or add-on inclusion from being attended.
#include "tests/backoffice/FixtureAlteracao.h"
#include "backoffice/atendimento/LiberacaoVisores.h"
#include "backoffice/cpd/PainelAlteracaoContratual.h"
#include "backoffice/cpd/PainelVendaAditivo.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTreeWidget>

using namespace cpd;

namespace {

const QColor kNavy(0, 0, 128);

// Reads the colour from the label's palette, which is where the tests expect the mark of a changed
// value.
QColor corTexto(const QLabel *l) { return l->palette().color(QPalette::WindowText); }

// Header texts from left to right, as many as the grid has at the moment, so a removed column
// shows up in the comparison.
QStringList colunas(const QTreeWidget *l)
{
    QStringList r;
    for (int i = 0; i < l->columnCount(); ++i)
        r << l->headerItem()->text(i);
    return r;
}

} // namespace

class VisorAlteracao : public testsupport::FixtureAlteracao {
protected:
    // A contractual-change request of contract 501 with the record's columns `colunas` = `valores` (SQL).
    int alteracao(const QString &colunas, const QString &valores)
    {
        // The request's key is not known yet, so a literal %1 must remain for solicitacao to fill.
        // The three-argument arg() replaces its markers in one pass; chained calls would take the
        // inserted %1 for a marker and put the values there. With "flX" and "true" the result ends
        // in "(idSolicitacao, flX) values (%1, true);".
        return solicitacao(3, QStringLiteral("insert into cpdAlteracaoContratual (idSolicitacao, %1) values (%2, %3);")
                                  .arg(colunas, QStringLiteral("%1"), valores));
    }
    // The dependant rows point to the change record's own key, not to the request's, so it is read
    // back after the insert.
    int idAlteracao(int idSolicitacao)
    {
        return conta(QStringLiteral("select idAlteracaoContratual from cpdAlteracaoContratual where idSolicitacao = :s"),
                     {{QStringLiteral("s"), idSolicitacao}});
    }
    // Uses isHidden() because isVisible() is false for children of a panel that was not shown, as
    // in these tests. The result follows the order of the list below, so expected lists must be
    // written in that order.
    QList<QFrame *> visiveis(const TPainelAlteracaoContratual &p)
    {
        QList<QFrame *> r;
        for (QFrame *f : {p.pnlTopoSolicitacao, p.pnlAlteracaoTitular, p.pnlAlteraDependente, p.pnlAlteraPlano,
                          p.pnlAlteracaoSegurado, p.pnlAlteracaoEnderecoCobranca, p.pnlCancelamentoSVA, p.pnlAlteraVencimento,
                          p.pnlAlteraFilial, p.pnlAlteraEndereco, p.pnlAlteracaoRepresentante, p.pnlDebito})
            if (!f->isHidden())
                r << f;
        return r;
    }
};

TEST_F(VisorAlteracao, SoVencimentoMostraSoOTopoEAAlteracaoDeVencimento)
{
    const int s = alteracao(QStringLiteral("flAlteraVencimento, ddVencimentoDe, ddVencimentoPara"), QStringLiteral("true, 10, 25"));
    TPainelAlteracaoContratual p;
    p.MontaSolicitacaoContratual(s);
    // The parentheses around the list keep the preprocessor from splitting it at its commas into
    // extra macro arguments.
    EXPECT_EQ(visiveis(p), (QList<QFrame *>{p.pnlTopoSolicitacao, p.pnlAlteraVencimento}));
    EXPECT_EQ(p.Valor(QStringLiteral("ddVencimentoDe"))->text(), QStringLiteral("10"));
    EXPECT_EQ(p.Valor(QStringLiteral("ddVencimentoPara"))->text(), QStringLiteral("25"));
    // The header shows the contract's number, 1001, not its key, 501.
    EXPECT_EQ(p.lblContrato->text(), QStringLiteral("1001"));
    EXPECT_EQ(p.lblTitular->text(), QStringLiteral("MARIA DA SILVA"));
    // The request was inserted a moment ago, so its date is today's.
    EXPECT_EQ(p.lblSolicitacao->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_FALSE(p.lblSolicitante->text().isEmpty());
}

TEST_F(VisorAlteracao, SemRegistroDeAlteracaoTudoFicaEscondido)
{
    // No SQL is passed, so the request exists without a change record. The top panel stays, but
    // its contract label is left blank.
    const int s = solicitacao(3);
    TPainelAlteracaoContratual p;
    p.MontaSolicitacaoContratual(s);
    EXPECT_EQ(visiveis(p), (QList<QFrame *>{p.pnlTopoSolicitacao}));
    EXPECT_TRUE(p.lblContrato->text().isEmpty());
}

TEST_F(VisorAlteracao, TitularPintaDeAzulMarinhoSoOQueMudouDeVerdade)
{
    // Each pair tests one case: the name differs just in outer spaces, the birth date and the CPF
    // really differ, the phone and the RG are equal. Only the birth date and the CPF may turn
    // navy.
    const int s = alteracao(QStringLiteral("flSubstituiTitular, nmTitularDe, nmTitularPara, dtNascimentoDe, dtNascimentoPara,"
                                           " cdCPFDe, cdCPFPara, cdFoneSMSDe, cdFoneSMSPara, cdRGDe, cdRGPara"),
                            QStringLiteral("true, 'MARIA DA SILVA', '  MARIA DA SILVA ', '1970-01-01', '1971-02-03',"
                                           " '52998224725', '11144477735', '19988887777', '19988887777', '123', '123'"));
    TPainelAlteracaoContratual p;
    // The normal text colour depends on the platform's palette, so it is taken from the label
    // before loading instead of being written as a constant.
    const QColor antes = corTexto(p.Valor(QStringLiteral("nmTitularPara")));
    p.MontaSolicitacaoContratual(s);
    EXPECT_FALSE(p.pnlAlteracaoTitular->isHidden());
    // The substitution flag is set without the one that turns the old holder into a dependant, so
    // the text says that the holder leaves the contract.
    EXPECT_EQ(p.lblTipoAlteracaoTitular->text(), QStringLiteral("Substituir Titular Por Dependente - O Titular Sairá do Contrato"));
    // The comparison ignores leading and trailing spaces, so this name counts as unchanged.
    EXPECT_EQ(corTexto(p.Valor(QStringLiteral("nmTitularPara"))), antes);
    EXPECT_EQ(corTexto(p.Valor(QStringLiteral("dtNascimentoPara"))), kNavy);
    EXPECT_EQ(p.Valor(QStringLiteral("dtNascimentoPara"))->text(), QStringLiteral("03/02/1971"));
    // The CPF and phone labels are not found under their column names: cdCPFPara is shown in
    // cdCPFNovo and cdFoneSMSPara in cdFoneSMS.
    EXPECT_EQ(corTexto(p.Valor(QStringLiteral("cdCPFNovo"))), kNavy);
    // The stored value is bare digits and the mask is added for display: 11144477735 becomes
    // 111.444.777-35. The phone below is treated in the same way.
    EXPECT_EQ(p.Valor(QStringLiteral("cdCPFNovo"))->text(), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(corTexto(p.Valor(QStringLiteral("cdFoneSMS"))), antes);
    EXPECT_EQ(p.Valor(QStringLiteral("cdFoneSMS"))->text(), QStringLiteral("(19) 98888-7777"));
    EXPECT_EQ(corTexto(p.Valor(QStringLiteral("cdRGPara"))), antes);
}

TEST_F(VisorAlteracao, ARodaDoMouseRola20PixelsPorVez)
{
    // Seven flags open enough panels to make the content much taller than the 200 pixels given to
    // the window, otherwise there would be nothing to scroll.
    const int s = alteracao(QStringLiteral("flAlteraVencimento, flAlteraFilial, flAlteraEndereco, flAlteraPlano, flGeraDebito,"
                                           " flCancelamentoSVA, flCorrigeTitular"),
                            QStringLiteral("true, true, true, true, true, true, true"));
    TPainelAlteracaoContratual p;
    p.resize(700, 200);
    p.show();
    p.MontaSolicitacaoContratual(s);
    // The scroll bar's range is known only after the pending layout events have run, so they are
    // processed before it is read.
    QApplication::processEvents();
    QScrollBar *b = p.Rolagem->verticalScrollBar();
    // Two notches down must reach 40. With a shorter range the bar would stop earlier and the
    // checks below would mean nothing, so the test ends here.
    ASSERT_GT(b->maximum(), 40);
    auto roda = [&](int y) {
        // An angle of 120 is one notch of a common wheel, and a negative one scrolls down. The
        // event goes to the viewport because that is the widget which receives wheel events in a
        // scroll area.
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, y), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(p.Rolagem->viewport(), &e);
    };
    // One notch must move exactly 20 pixels, not the several lines that Qt scrolls by default.
    roda(-120);
    EXPECT_EQ(b->value(), 20);
    roda(-120);
    EXPECT_EQ(b->value(), 40);
    roda(120);
    EXPECT_EQ(b->value(), 20);
}

// A plain TEST without the fixture: the functions are static and work on their arguments alone, so
// no request is needed.
TEST(VisorAlteracaoTextos, TipoDeAlteracaoDoTitular)
{
    // The flags stand in the order of TipoAlteracaoTitular's parameters. Mind the opposite senses:
    // vira means the holder stays as a dependant, while sai means the holder leaves. The cases
    // pair vira with substitui and sai with externo.
    struct Caso {
        bool corrige, substitui, vira, externo, sai;
        const char *texto;
    } casos[] = {
        {true, false, false, false, false, "Corrigir Titular"},
        {false, true, true, false, false, "Substituir Titular Por Dependente - O Titular Continuará como Dependente"},
        {false, true, false, false, false, "Substituir Titular Por Dependente - O Titular Sairá do Contrato"},
        {false, false, false, true, true, "Substituir Titular Por Pessoa Externa - O Titular Sairá do Contrato"},
        {false, false, false, true, false, "Substituir Titular Por Pessoa Externa - O Titular Continuará como Dependente"},
        {true, true, false, true, true, "Substituir Titular Por Pessoa Externa - O Titular Sairá do Contrato"},  // the last wins
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TPainelAlteracaoContratual::TipoAlteracaoTitular(c.corrige, c.substitui, c.vira, c.externo, c.sai),
                  QString::fromUtf8(c.texto));
    // The first argument is the inclusion and the second the exclusion. With neither set the text
    // falls back to a modification.
    EXPECT_EQ(TPainelAlteracaoContratual::TipoEnderecoCobranca(true, false), QStringLiteral("Incluir Endereço de Cobrança"));
    EXPECT_EQ(TPainelAlteracaoContratual::TipoEnderecoCobranca(false, true), QStringLiteral("Excluir Endereço de Cobrança"));
    EXPECT_EQ(TPainelAlteracaoContratual::TipoEnderecoCobranca(false, false), QStringLiteral("Modificar Endereço de Cobrança"));
}

TEST_F(VisorAlteracao, CobrancaSemIncluirNemExcluirEModificarEFuncionarioDaTaxa)
{
    // Neither the inclusion nor the exclusion flag of the billing address is set, which must read
    // as a modification. The same record also carries the fee employee and the debit, so three
    // panels open together.
    const int s = alteracao(QStringLiteral("flAlteraEnderecoCobranca, dsEnderecoCobrancaDe, dsEnderecoCobrancaPara,"
                                           " flAlteraFuncionarioTaxa, nmFuncionarioDe, nmFuncionarioPara, flGeraDebito, idBancoDebito"),
                            QStringLiteral("true, 'RUA A', ' RUA B ', true, 'JOSE', 'ANA', true, 4"));
    TPainelAlteracaoContratual p;
    p.MontaSolicitacaoContratual(s);
    // The change of the fee employee has no panel of its own: it opens the representative's panel,
    // and lblTipoFuncionario tells which employee is meant.
    EXPECT_EQ(visiveis(p), (QList<QFrame *>{p.pnlTopoSolicitacao, p.pnlAlteracaoEnderecoCobranca, p.pnlAlteracaoRepresentante,
                                            p.pnlDebito}));
    EXPECT_EQ(p.lblTipoEnderecoCobranca->text(), QStringLiteral("Modificar Endereço de Cobrança"));
    // The address was stored with outer spaces and is shown without them.
    EXPECT_EQ(p.Valor(QStringLiteral("dsEnderecoCobrancaPara"))->text(), QStringLiteral("RUA B"));
    EXPECT_EQ(p.lblTipoFuncionario->text(), QStringLiteral("Funcionário da Taxa"));
    // The record holds just the bank's key, 4, and the panel shows the name found for it.
    EXPECT_EQ(p.Valor(QStringLiteral("nmBanco"))->text(), QStringLiteral("CAIXA"));
}

TEST_F(VisorAlteracao, TermoDeRenunciaSoComRenuncia)
{
    // The previous insured person is stored by key, 702, and the new one by name. The panel shows
    // a name for both.
    const int sem = alteracao(QStringLiteral("flAlteracaoSegurado, nmPessoaSegurado, idPessoaAsseguradoAnterior"),
                              QStringLiteral("true, 'NOVO SEGURADO', 702"));
    const int com = alteracao(QStringLiteral("flAlteracaoSegurado, flRenunciaSeguro, urlAnexoTermoRenuncia"),
                              QStringLiteral("true, true, '2401011230001-termo.pdf'"));
    {
        // The block ends this panel's life before the next one is built, so the second half starts
        // from a panel in its initial state.
        TPainelAlteracaoContratual p;
        p.MontaSolicitacaoContratual(sem);
        EXPECT_FALSE(p.pnlAlteracaoSegurado->isHidden());
        EXPECT_TRUE(p.lblRenunciaSeguro->isHidden());
        EXPECT_TRUE(p.edtAnexoArquivoRenuncia->isHidden());
        EXPECT_EQ(p.Valor(QStringLiteral("nmPessoaSeguradoAntigo"))->text(), QStringLiteral("JOAO DA SILVA"));
        EXPECT_EQ(p.Valor(QStringLiteral("nmPessoaSegurado"))->text(), QStringLiteral("NOVO SEGURADO"));
    }
    TPainelAlteracaoContratual p;
    p.MontaSolicitacaoContratual(com);
    EXPECT_FALSE(p.lblRenunciaSeguro->isHidden());
    EXPECT_EQ(p.edtAnexoArquivoRenuncia->text(), QStringLiteral("2401011230001-termo.pdf"));
    QStringList baixados, vistos;
    // The panel neither downloads nor opens the term itself: it passes the stored file name on
    // through a signal, and whoever holds the panel does the work. Comparing with a one-element
    // list also proves that one press emits one signal.
    QObject::connect(&p, &TPainelAlteracaoContratual::BaixarRenuncia, [&](const QString &n) { baixados << n; });
    QObject::connect(&p, &TPainelAlteracaoContratual::VisualizarRenuncia, [&](const QString &n) { vistos << n; });
    p.btnBaixarRenuncia->click();
    p.btnVisualizarRenuncia->click();
    EXPECT_EQ(baixados, QStringList{QStringLiteral("2401011230001-termo.pdf")});
    EXPECT_EQ(vistos, QStringList{QStringLiteral("2401011230001-termo.pdf")});
}

TEST_F(VisorAlteracao, DependentesExclusoesInclusoesCorrecoesComSuasCores)
{
    const int s = alteracao(QStringLiteral("flAlteracaoDependente, nmPessoaSegurado"), QStringLiteral("true, 'SEGURADO NOVO'"));
    const int a = idAlteracao(s);
    // The rows go in as correction, inclusion, inclusion, exclusion, so the order expected below
    // (exclusions, inclusions, corrections) cannot come from the insertion. The one arg() call
    // fills the four %1 with the same change key.
    sql(QStringLiteral("insert into cpdAlteraDependente (idAlteracaoContratual, flCorrigeNomeDependente, nmDependenteDe,"
                       " nmDependentePara, flDependenteAdicional) values (%1, true, 'ANA SILVA', 'ANA DA SILVA', true);"
                       "insert into cpdAlteraDependente (idAlteracaoContratual, flIncluiDependente, nmDependentePara,"
                       " nmCoberturaPara, vlPorcentagemPara, idResponsavelBeneficiarioPara, idResponsavelBeneficiarioDe)"
                       " values (%1, true, 'BENEFICIARIA', 'SEGURO', 12.5, -1, 701);"
                       "insert into cpdAlteraDependente (idAlteracaoContratual, flIncluiDependente, nmDependentePara)"
                       " values (%1, true, 'NOVO FILHO');"
                       "insert into cpdAlteraDependente (idAlteracaoContratual, flExcluiDependente, nmDependenteDe,"
                       " idDependenteSuperiorDe) values (%1, true, 'JOAO DA SILVA', 703);")
            .arg(a));
    TPainelAlteracaoContratual p;
    p.MontaSolicitacaoContratual(s);
    ASSERT_FALSE(p.pnlAlteraDependente->isHidden());
    QTreeWidget *l = p.lvDependentes;
    ASSERT_EQ(l->topLevelItemCount(), 4);
    ASSERT_EQ(l->columnCount(), 27);
    QStringList tipos;
    for (int i = 0; i < 4; ++i)
        tipos << l->topLevelItem(i)->text(0);
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("Exclusão"), QStringLiteral("Inclusão"), QStringLiteral("Inclusão"),
                                  QStringLiteral("Alteração")}));
    const QColor texto = l->palette().color(QPalette::Text);
    // The colour is sampled in column 3 and taken to stand for the row.
    auto cor = [&](int i) { return l->topLevelItem(i)->foreground(3).color(); };
    // The order between the two inclusions is not part of the test, so rows are found by name,
    // looked up in columns 3 and 4, where the old and the new name may stand.
    auto linhaDe = [&](const QString &nome) {
        for (int i = 0; i < 4; ++i)
            if (l->topLevelItem(i)->text(3) == nome || l->topLevelItem(i)->text(4) == nome)
                return i;
        return -1;
    };
    const int benef = linhaDe(QStringLiteral("BENEFICIARIA")), filho = linhaDe(QStringLiteral("NOVO FILHO"));
    // The inclusion with cover, percentage and responsible person is blue. The plain inclusion,
    // checked further down, must not be.
    EXPECT_EQ(cor(benef), QColor(0, 0, 255));
    // Row 3 is the correction marked as an additional dependant: it is purple and has "Sim" in
    // column 1. The exclusion in row 0 has neither.
    EXPECT_EQ(cor(3), QColor(128, 0, 128));
    EXPECT_NE(cor(filho), QColor(0, 0, 255));
    EXPECT_NE(cor(0), QColor(128, 0, 128));
    (void)texto;
    // The percentage is written with a decimal comma and no padding zeros: 12.5 becomes 12,5.
    EXPECT_EQ(l->topLevelItem(benef)->text(20), QStringLiteral("12,5"));
    EXPECT_EQ(l->topLevelItem(benef)->text(25), QStringLiteral("MARIA DA SILVA"));   // "Segurado De"
    // The key -1 stands for no stored person. The name then comes from nmPessoaSegurado of the
    // change record, whereas 701 in the column before is resolved to that person's name.
    EXPECT_EQ(l->topLevelItem(benef)->text(26), QStringLiteral("SEGURADO NOVO"));    // -1: the insured person named here
    // The superior dependant is stored by key, 703, and shown by name.
    EXPECT_EQ(l->topLevelItem(0)->text(23), QStringLiteral("ANA DA SILVA"));         // "Dependente Superior De"
    EXPECT_EQ(l->topLevelItem(3)->text(1), QStringLiteral("Sim"));
    EXPECT_EQ(l->topLevelItem(0)->text(1), QStringLiteral("Não"));
}

// ---------------------------------------------------------------- add-on viewer

class VisorAditivo : public testsupport::FixtureAlteracao {
protected:
    void SetUp() override
    {
        // The base goes first because the updates below change rows it must already have created,
        // such as branch 1 and person 701.
        FixtureAlteracao::SetUp();
        // A failed ASSERT in the base leaves only the base's function, so without this test the
        // statements below would run on incomplete data.
        if (HasFatalFailure())
            return;
        // Fixed keys let the tests name the services directly: 811 is an insurance service and 812
        // is not. The administrative branch may already be there, so its insert tolerates a
        // conflict.
        sql(QString::fromUtf8(R"(
insert into cntServico (idServico, dsServico, flAtivo, flSeguro) overriding system value values
    (811, 'TAXA SEGURO', true, true), (812, 'TAXA TELEMEDICINA', true, false);
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) overriding system value
    values (31, 'ADM CAMPINAS') on conflict do nothing;
update tbgFilial set idFilialAdministrativa = 31 where idFilial = 1;
update tbgPessoaFisica set cdRG = '112223334' where idPessoa = 701;
)"));
    }
    // Type 10 is the add-on request, as 3 is the contractual change in the other fixture. The SQL
    // may use %1 for the new request's key.
    int aditivo(const QString &linhas) { return solicitacao(10, linhas); }
    // Inserts an invoice on contract 501 and returns its key. Payment fills the date and the
    // amount together, or leaves both null. Exclusion is independent of it, so an invoice can be
    // paid and excluded at once.
    int fatura(bool paga, bool excluida = false)
    {
        return ownerValue(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago,"
                                         " vlPago, flExcluida) values (501, '001', current_date, 25, 14, %1, %2, %3) returning idFatura")
                              .arg(paga ? QStringLiteral("localtimestamp") : QStringLiteral("null"),
                                   paga ? QStringLiteral("25") : QStringLiteral("null"),
                                   excluida ? QStringLiteral("true") : QStringLiteral("false")))
            .toInt();
    }
};

TEST_F(VisorAditivo, InclusaoMostraSoQuatroColunasEOCabecalho)
{
    // The rows cover the empty and the untrimmed cases: no grace date, a dependant without birth
    // date, a file name with outer spaces. The covered dependants are inserted in reverse
    // alphabetical order.
    const int s = aditivo(QStringLiteral(
        "insert into cpdAditivo (idContrato, idSolicitacao, idServico, dtAdesao, dtCarencia, idFuncionario, flInclusao)"
        " values (501, %1, 811, '2024-06-01', null, 91, true);"
        "insert into cpdAditivoDependenteCobrancaIndividual (idPessoa, idSolicitacao, idServico, flAsseguradoG36)"
        " values (702, %1, 811, true), (701, %1, 812, false);"
        "insert into cpdAditivoDependente (idSolicitacao, nmDependente, dtNascimento, dsParentesco, nmCobertura, vlPorcentagem,"
        " idPessoaResponsavel) values (%1, 'ZECA', null, 'FILHO', 'SEGURO', 50, 701), (%1, 'BIA', '2010-05-04', 'FILHA', 'SEGURO', 50, 701);"
        "insert into cpdArquivoAditivo (idSolicitacao, nmArquivo, dsCaminho, dsTamanho)"
        " values (%1, ' ficha.pdf ', '2401-ficha.pdf', '10 KB'), (%1, 'foto.jpg', 'http://site/foto.jpg', '5 KB');"));
    TPainelVendaAditivo p;
    p.MontaSolicitacao(s);
    // With inclusions alone there are no "new" values to show, so the grid comes down to the four
    // columns of the service itself.
    EXPECT_EQ(colunas(p.lvServicos), (QStringList{QStringLiteral("Serviço"), QStringLiteral("Adesão"), QStringLiteral("Carência"),
                                                  QStringLiteral("Funcionário")}));
    ASSERT_EQ(p.lvServicos->topLevelItemCount(), 1);
    QTreeWidgetItem *it = p.lvServicos->topLevelItem(0);
    EXPECT_EQ(it->text(0), QStringLiteral("TAXA SEGURO"));
    EXPECT_EQ(it->text(1), QStringLiteral("01/06/2024"));
    // A null date must give an empty cell, not a default date.
    EXPECT_EQ(it->text(2), QString());
    EXPECT_EQ(it->text(3), QStringLiteral("JOSE VENDEDOR"));
    EXPECT_EQ(p.lblTipoSolicitacao->text(), QStringLiteral("Inclusão de Taxa"));
    EXPECT_EQ(p.lblContrato->text(), QStringLiteral("1001"));
    EXPECT_EQ(p.lblAdesao->text(), QStringLiteral("05/03/2020"));
    EXPECT_EQ(p.lblFilial->text(), QStringLiteral("MATRIZ"));
    EXPECT_EQ(p.lblFilialAdm->text(), QStringLiteral("ADM CAMPINAS"));
    EXPECT_EQ(p.lblTitular->text(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(p.lblnascimento->text(), QStringLiteral("01/01/1970"));
    EXPECT_EQ(p.lblRG->text(), QStringLiteral("112223334"));
    EXPECT_EQ(p.lblCpf->text(), QStringLiteral("529.982.247-25"));
    EXPECT_TRUE(p.lblTaxa->text().isEmpty());

    // Covered dependants by name; individually billed clients by name with the G36 mark.
    ASSERT_EQ(p.LSVBeneficiarioAditivo->topLevelItemCount(), 2);
    // Inserted second but listed first, since the dependants are sorted by name.
    EXPECT_EQ(p.LSVBeneficiarioAditivo->topLevelItem(0)->text(0), QStringLiteral("BIA"));
    // The second row is the dependant stored without a birth date.
    EXPECT_EQ(p.LSVBeneficiarioAditivo->topLevelItem(1)->text(1), QString());
    // The responsible person is stored by key, 701, and shown by name.
    EXPECT_EQ(p.LSVBeneficiarioAditivo->topLevelItem(0)->text(10), QStringLiteral("MARIA DA SILVA"));
    ASSERT_EQ(p.LVDependentesPlanoIndividual->topLevelItemCount(), 2);
    EXPECT_EQ(p.LVDependentesPlanoIndividual->topLevelItem(0)->text(0), QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(p.LVDependentesPlanoIndividual->topLevelItem(0)->text(2), QStringLiteral("SIM"));
    EXPECT_EQ(p.LVDependentesPlanoIndividual->topLevelItem(1)->text(2), QStringLiteral("NÃO"));
    // Each individually billed person has a service of their own: this row shows 812 although the
    // request's add-on is 811.
    EXPECT_EQ(p.LVDependentesPlanoIndividual->topLevelItem(1)->text(1), QStringLiteral("TAXA TELEMEDICINA"));

    ASSERT_EQ(p.lsvAnexos->topLevelItemCount(), 2);
    EXPECT_EQ(p.lsvAnexos->topLevelItem(0)->text(0), QStringLiteral("ficha.pdf"));
    // The stored path travels in a hidden column, so the displayed name can be trimmed without
    // losing what a download needs.
    EXPECT_EQ(p.lsvAnexos->topLevelItem(0)->text(TPainelVendaAditivo::ColunaCaminho), QStringLiteral("2401-ficha.pdf"));
    EXPECT_TRUE(p.lsvAnexos->isColumnHidden(TPainelVendaAditivo::ColunaCaminho));

    // Loading again does not repeat the detail lists.
    p.MontaSolicitacao(s);
    EXPECT_EQ(p.lsvAnexos->topLevelItemCount(), 2);
    EXPECT_EQ(p.LSVBeneficiarioAditivo->topLevelItemCount(), 2);
}

TEST_F(VisorAditivo, AlteracaoMantemOitoColunasEExclusaoPorUltimoDecideOTipo)
{
    // One request with two kinds of row: a change from 811 to 812 with its new dates and employee,
    // and an exclusion of 812.
    const int s = aditivo(QStringLiteral(
        "insert into cpdAditivo (idContrato, idSolicitacao, idServico, dtAdesao, idServicoNovo, dtAdesaoNova, dtCarenciaNova,"
        " idFuncionarioNovo, flAlteracao) values (501, %1, 811, '2023-01-02', 812, '2024-07-01', null, 91, true);"
        "insert into cpdAditivo (idContrato, idSolicitacao, idServico, flExclusao) values (501, %1, 812, true);"));
    TPainelVendaAditivo p;
    p.MontaSolicitacao(s);
    // One changed service is enough to keep the new-value columns for the whole grid, including
    // the exclusion's row.
    EXPECT_EQ(p.lvServicos->columnCount(), 8);
    ASSERT_EQ(p.lvServicos->topLevelItemCount(), 2);
    QTreeWidgetItem *it = p.lvServicos->topLevelItem(0);
    // Columns 4 to 7 repeat the order of the first four for the new values: service, adhesion,
    // grace period, employee. The null grace date again gives an empty cell.
    EXPECT_EQ(it->text(4), QStringLiteral("TAXA TELEMEDICINA"));
    EXPECT_EQ(it->text(5), QStringLiteral("01/07/2024"));
    EXPECT_EQ(it->text(6), QString());
    EXPECT_EQ(it->text(7), QStringLiteral("JOSE VENDEDOR"));
    // There is one title for the whole request, and with a change and an exclusion present the
    // exclusion gives it.
    EXPECT_EQ(p.lblTipoSolicitacao->text(), QStringLiteral("Exclusão de Taxa"));
}

TEST_F(VisorAditivo, AnexoDuploCliqueEVisualizador)
{
    const int s = aditivo(QStringLiteral(
        "insert into cpdAditivo (idContrato, idSolicitacao, idServico, flExclusao) values (501, %1, 812, true);"
        "insert into cpdArquivoAditivo (idSolicitacao, nmArquivo, dsCaminho, dsTamanho) values (%1, 'termo.pdf', 'k-termo.pdf', '1 KB');"));
    TPainelVendaAditivo p;
    p.MontaSolicitacao(s);
    QStringList baixados;
    int abertos = 0;
    // The signal hands over the row itself, and the receiver reads the stored path from column 2.
    QObject::connect(&p, &TPainelVendaAditivo::BaixarAnexo, [&](QTreeWidgetItem *i) { baixados << i->text(2); });
    QObject::connect(&p, &TPainelVendaAditivo::AbrirVisualizador, [&] { ++abertos; });
    // The tree's signal is emitted directly, so the panel need not be shown and no mouse position
    // has to be worked out.
    emit p.lsvAnexos->itemDoubleClicked(p.lsvAnexos->topLevelItem(0), 0);
    p.btnAbrirVisualizador->click();
    EXPECT_EQ(baixados, QStringList{QStringLiteral("k-termo.pdf")});
    EXPECT_EQ(abertos, 1);
}

// ---------------------------------------------------------------- refusals

TEST_F(VisorAditivo, MigracaoEInclusaoSemFaturaPagaSaoRecusadas)
{
    const QString migracao = QStringLiteral(
        "Não é Possivel Atender uma Alteração Contratual - Migração caso a Fatura de Migração Não Tenha Sido Paga!");
    const QString adesao = QStringLiteral("Não é Possivel Atender uma Venda de Aditivo caso a Fatura de Adesão Não Tenha Sido Paga!");
    // The excluded invoice is also paid, so a refusal in its cases can come only from the
    // exclusion.
    const int aberta = fatura(false), paga = fatura(true), excluida = fatura(true, true);
    // preparo keeps a %1 for the request's key, which is why the entries pass a literal "%1"
    // together with the invoice number. op chooses both the request type and the function called.
    // An empty recusa means that attending is allowed.
    struct Caso {
        QString preparo;
        int op;
        QString recusa;
    } casos[] = {
        {QStringLiteral("insert into cpdAlteracaoContratual (idSolicitacao, flMigracao, idFaturaMigracao) values (%1, true, %2)").arg(QStringLiteral("%1"), QString::number(aberta)), 3, migracao},
        {QStringLiteral("insert into cpdAlteracaoContratual (idSolicitacao, flMigracao, idFaturaMigracao) values (%1, true, %2)").arg(QStringLiteral("%1"), QString::number(excluida)), 3, migracao},
        {QStringLiteral("insert into cpdAlteracaoContratual (idSolicitacao, flMigracao) values (%1, true)"), 3, migracao},
        {QStringLiteral("insert into cpdAlteracaoContratual (idSolicitacao, flMigracao, idFaturaMigracao) values (%1, true, %2)").arg(QStringLiteral("%1"), QString::number(paga)), 3, QString()},
        {QStringLiteral("insert into cpdAlteracaoContratual (idSolicitacao, flAlteraVencimento, idFaturaMigracao) values (%1, true, %2)").arg(QStringLiteral("%1"), QString::number(aberta)), 3, QString()},
        {QStringLiteral("insert into cpdAditivo (idSolicitacao, idServico, flInclusao, idFatura) values (%1, 811, true, %2)").arg(QStringLiteral("%1"), QString::number(aberta)), 10, adesao},
        {QStringLiteral("insert into cpdAditivo (idSolicitacao, idServico, flInclusao, idFatura) values (%1, 811, true, %2)").arg(QStringLiteral("%1"), QString::number(excluida)), 10, adesao},
        {QStringLiteral("insert into cpdAditivo (idSolicitacao, idServico, flInclusao, idFatura) values (%1, 811, true, %2)").arg(QStringLiteral("%1"), QString::number(paga)), 10, QString()},
        {QStringLiteral("insert into cpdAditivo (idSolicitacao, idServico, flAlteracao, idServicoNovo) values (%1, 811, true, 812)"), 10, QString()},
    };
    // Each case gets a new request, so they do not influence one another. Migrations are refused
    // with an open, an excluded or no invoice, and pass with a paid one. An open invoice does not
    // matter without flMigracao, nor does an absent one when the add-on is changed instead of
    // included.
    for (const Caso &c : casos) {
        const int s = solicitacao(c.op, c.preparo);
        const QString r = c.op == 3 ? atendimento::RecusaAlteracaoContratual(s) : atendimento::RecusaAditivo(s);
        // The SQL of the case is printed on failure, as the loop gives no other sign of which one
        // broke.
        EXPECT_EQ(r, c.recusa) << c.preparo.toStdString();
    }
}
