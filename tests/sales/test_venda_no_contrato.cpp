// A sale made, billed and concluded becomes its contract in the contract window: the window opened on the
// sale as the back office opens it, the new contract typed and saved through its button.
#include "tests/sales/FixtureFaturamento.h"
#include "contracts/form/CamposContrato.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/ui/RadioGrupo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

using namespace venda;

namespace {

class VendaNoContrato : public testsupport::FixtureFaturamento {
protected:
    void SetUp() override
    {
        FixtureFaturamento::SetUp();
        if (HasFatalFailure())
            return;
        sql("insert into TbgGenero (idGenero, dsGenero) values (1, 'MASCULINO'), (2, 'FEMININO') on conflict do nothing;"
            "update tbgPessoa set cdTelefones = '8533334444' where idPessoa = 701;"
            "update cntStatus set flAtivo = true where idStatus = 1");
        entraComo(9001, QStringLiteral("vendedora"), codigosFaturamento());
    }
    QString valor(const QString &texto, int id) { return ownerValue(texto, {{QStringLiteral("id"), id}}).toString(); }

    // The window on the sale, the new contract typed as the sale gives it; saved by the caller.
    static void abreNaVenda(TfrmCadastroDeContrato &f, int idVenda, int cdContrato)
    {
        f.show();
        f.tbtInclui->click();
        f.idVenda = idVenda;
        f.cdCPFVenda = QStringLiteral("52998224725");
        f.EdtCdContrato->setText(QString::number(cdContrato));
        f.Campos->EdtHora->setText(QStringLiteral("08:00"));
        ui::PosicionaCbb(f.Campos->CmbFilial, 1);
        ui::PosicionaCbb(f.CmbStatus, 1);
        ui::PosicionaCbb(f.Campos->CmbTipo, 1);
        f.idPessoa = 701;
        f.RetornaPessoaFisica();
        f.idLogradouroReside = f.idLogradouroCobra = 1;
        f.RetornaLogradouroReside();
        f.RetornaLogradouroCobra();
        f.Campos->EdtNnReside->setText(QStringLiteral("100"));
        f.Campos->rgTipoPagamento->setItemIndex(0);
    }
};

} // namespace

// The paid effectuation invoice of the sale is the new contract's, the adhesion stays the sale's, the
// services and dependants are the contract's, and the window forgets the sale.
TEST_F(VendaNoContrato, VendaFaturadaEConcluidaViraContratoPelaJanela)
{
    const int v = venda();
    servico(v, 10);
    dependentes(v, 1);
    const ResultadoAdesao r = TFaturamentoVenda(*local).GeraAdesao(v, 0);
    ASSERT_GT(r.idFaturaEfetivacao, 0);
    ASSERT_GT(TVenda(*local).Conclui(v, 1), 0);
    sql(QStringLiteral("update cntFatura set dtPago = localtimestamp, vlPago = vlFatura where idFatura = %1").arg(r.idFaturaEfetivacao));
    const int cd = ownerValue(QStringLiteral("select cdContrato from comVenda where idVenda = %1").arg(v)).toInt();

    entraComo(9005, QStringLiteral("cadastro"), {102031000, 102031001, 102031002, 102031005, 109000189});
    testsupport::MessageRecorder msgs;
    TfrmCadastroDeContrato f;
    abreNaVenda(f, v, cd);
    f.tbtGrava->click();
    const int idContrato = conta(QStringLiteral("select coalesce(max(idContrato), 0) from cntContrato where cdContrato = %1").arg(cd));
    ASSERT_GT(idContrato, 0) << msgs.last().toStdString();
    EXPECT_EQ(f.OP, TfrmCadastroDeContrato::TOperacao::s) << msgs.last().toStdString();
    EXPECT_EQ(f.idVenda, 0);
    EXPECT_EQ(valor(QStringLiteral("select idContrato || ' ' || flExcluida from cntFatura where idFatura = :id"), r.idFaturaEfetivacao),
              QStringLiteral("%1 false").arg(idContrato));
    EXPECT_EQ(valor(QStringLiteral("select coalesce(idContrato::text, '-') || ' ' || flExcluida from cntFatura where idFatura = :id"),
                    r.idFaturaAdesao),
              QStringLiteral("- false"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntServicoContrato where idContrato = %1 and idServico = 10").arg(idContrato)), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntDependente where idContrato = %1").arg(idContrato)), 1);
}
