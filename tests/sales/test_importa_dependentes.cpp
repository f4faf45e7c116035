// Dependants of a company's sale read from a workbook that another program (openpyxl) wrote.
#include "tests/sales/FixtureMembros.h"
#include "tests/support/Peers.h"
#include "sales/venda/ImportaDependentes.h"
#include "sales/telas/frmIncluirDependenteExcel.h"
#include "core/db/Migrator.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <QProcess>
#include <QTemporaryDir>

using namespace venda;

namespace {

// Writes the sheet: free text in rows 1-9 and 11, the headers in row 10, `linhas` from row 12. Each row is
// a Python list literal, so numbers and dates keep their cell types.
QString escrevePlanilha(const QString &pasta, const QStringList &cabecalhos, const QStringList &linhas)
{
    const QString arquivo = pasta + QStringLiteral("/dependentes.xlsx");
    QString script = QStringLiteral(
        "import openpyxl, sys, datetime\n"
        "wb = openpyxl.Workbook()\n"
        "ws = wb.active\n"
        "ws['A1'] = 'MODELO DE IMPORTAÇÃO'\n"
        "ws['A11'] = 'preencha abaixo'\n");
    script += QStringLiteral("for c, h in enumerate([%1], 1):\n    ws.cell(row=10, column=c, value=h)\n").arg(cabecalhos.join(QLatin1Char(',')));
    for (int i = 0; i < linhas.size(); ++i)
        script += QStringLiteral("for c, v in enumerate([%1], 1):\n    ws.cell(row=%2, column=c, value=v)\n").arg(linhas[i]).arg(12 + i);
    script += QStringLiteral("ws['B12'].number_format = 'dd/mm/yyyy'\nwb.save(sys.argv[1])\n");
    QProcess py;
    py.start(testsupport::systemPython(), {QStringLiteral("-c"), script, arquivo});
    py.waitForFinished(30000);
    EXPECT_EQ(py.exitCode(), 0) << QString::fromUtf8(py.readAllStandardError()).toStdString();
    return arquivo;
}

const QStringList kCabecalhos{
    QStringLiteral("'Nome Completo do Dependente'"), QStringLiteral("'Data de Nascimento'"), QStringLiteral("'Gênero do dependente'"),
    QStringLiteral("'RG'"), QStringLiteral("'CPF do dependente'"), QStringLiteral("'Telefone'"),
    QStringLiteral("'Parentesco'"), QStringLiteral("'CPF Dependente Superior'")};

} // namespace

class ImportaDependentes : public testsupport::FixtureMembros {};

TEST_F(ImportaDependentes, CabecalhoDoGeneroComoEscrito)
{
    QTemporaryDir dir;
    struct Caso { QString genero; bool aceito; };
    for (const Caso &c : {Caso{QStringLiteral("'Gênero'"), true}, Caso{QStringLiteral("'GÊNERO'"), false},
                          Caso{QStringLiteral("'Genero'"), false}}) {
        QStringList cab = kCabecalhos;
        cab[2] = c.genero;
        cab[0] = QStringLiteral("'nome'");   // the others pass in any case
        const QString arq = escrevePlanilha(dir.path(), cab, {QStringLiteral("'ANA', datetime.date(2010, 5, 1), 'FEMININO', '1', '52998224725', '', 'FILHO', ''")});
        QList<LinhaDependenteExcel> linhas;
        QString msg;
        EXPECT_EQ(TImportaDependentes::Le(arq, linhas, &msg), c.aceito) << c.genero.toStdString();
        if (!c.aceito) {
            EXPECT_EQ(msg, QStringLiteral("A planinha não contém um cabeçalho com nomenclatura \"Gênero do dependente\" "));
        }
    }
}

TEST_F(ImportaDependentes, LeGravaUmaVezEMarcaErros)
{
    sql("update cntServico set qtDependentes = 3, qtDependentesAdicionais = 0 where idServico = 1474");
    sql(QStringLiteral("update comVenda set flPessoaFisica = false where idVenda = %1").arg(idVenda));
    adicionaServico(1474);
    adicionaServico(2003);   // an insurance charged per dependant: the RG is required and the rows are insured
    QTemporaryDir dir;
    const QString arq = escrevePlanilha(dir.path(), kCabecalhos, {
        // a date cell, a numeric CPF that lost its leading zero
        QStringLiteral("'ANA SOUZA', datetime.date(2010, 5, 1), 'FEMININO', 'RG1', 1234567890, 85999990000, 'FILHO', ''"),
        // a bare day serial in the date column; the superior found above
        QStringLiteral("'BRUNO SOUZA', 40179, 'MASCULINO', 'RG2', '11144477735', '', 'FILHO', '01234567890'"),
        QStringLiteral("'CARLA SOUZA', datetime.date(2012, 1, 1), 'FEMININO', 'RG3', '52998224725', '', 'PRIMO DISTANTE', ''"),
        QStringLiteral("'DORA SOUZA', datetime.date(2012, 1, 1), 'FEMININO', '', '39053344705', '', 'FILHO', ''"),
        QStringLiteral("None, None, None, None, None, None, None, None"),
        QStringLiteral("'DEPOIS DO VAZIO', datetime.date(2012, 1, 1), 'FEMININO', 'RG9', '39053344705', '', 'FILHO', ''"),
    });
    QList<LinhaDependenteExcel> linhas;
    QString msg;
    ASSERT_TRUE(TImportaDependentes::Le(arq, linhas, &msg)) << msg.toStdString();
    ASSERT_EQ(linhas.size(), 4);   // the reading stops at the first empty name
    EXPECT_EQ(linhas[0].celulas[4], QStringLiteral("01234567890"));
    EXPECT_EQ(linhas[0].celulas[1], QStringLiteral("01/05/2010"));
    EXPECT_EQ(linhas[1].celulas[1], QStringLiteral("01/01/2010"));

    TImportaDependentes imp(*local);
    EXPECT_EQ(imp.Salva(idVenda, linhas), 2);
    EXPECT_EQ(linhas[0].status, QStringLiteral("SUCESSO: Dependente Incluido"));
    EXPECT_EQ(linhas[1].status, QStringLiteral("SUCESSO: Dependente Incluido"));
    EXPECT_TRUE(linhas[2].status.startsWith(QStringLiteral("ERRO")));
    EXPECT_EQ(linhas[3].status, QStringLiteral("ERRO: RG é Obrigatório"));
    EXPECT_EQ(ownerValue(QStringLiteral("select cdCPF from comDependenteVenda where nmDependente = 'ANA SOUZA'")).toString(),
              QStringLiteral("01234567890"));
    // The gender's key decides flMasculino; the superior and the insured mark are set; the waiting period is the sale's + 90.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comDependenteVenda D join comDependenteVenda S on S.idDependenteVenda = D.idDependenteVendaSuperior"
                                   " where D.nmDependente = 'BRUNO SOUZA' and D.flMasculino and D.idGenero = 1 and S.nmDependente = 'ANA SOUZA'"
                                   " and D.flAsseguradoG36 and D.dtCarencia = (select dtVenda::date + 90 from comVenda where idVenda = %1)").arg(idVenda)), 1);
    EXPECT_FALSE(ownerValue(QStringLiteral("select flMasculino from comDependenteVenda where nmDependente = 'ANA SOUZA'")).toBool());

    // A second "Salvar" after correcting a row inserts each row once; a CPF already in the sale and a row beyond
    // the plan's limit stay in error.
    linhas[3].celulas[3] = QStringLiteral("RG4");
    linhas[2].celulas[4] = QStringLiteral("01234567890");
    linhas[2].celulas[6] = QStringLiteral("FILHO");
    EXPECT_EQ(imp.Salva(idVenda, linhas), 1);
    EXPECT_EQ(linhas[2].status, QStringLiteral("ERRO: CPF já incluído neste Pré-Contrato"));
    EXPECT_EQ(linhas[3].status, QStringLiteral("SUCESSO: Dependente Incluido"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comDependenteVenda where idVenda = %1").arg(idVenda)), 3);
    linhas[2].celulas[4] = QStringLiteral("52998224725");
    EXPECT_EQ(imp.Salva(idVenda, linhas), 1);
    EXPECT_EQ(linhas[2].status, QStringLiteral("ERRO: Limite máximo de dependentes atingido!"));
}

TEST_F(ImportaDependentes, DialogoListaESalvaDuasVezes)
{
    adicionaServico(1474);
    QTemporaryDir dir;
    const QString arq = escrevePlanilha(dir.path(), kCabecalhos, {
        QStringLiteral("'ANA SOUZA', datetime.date(2010, 5, 1), 'FEMININO', '', '01234567890', '', 'FILHO', ''"),
        QStringLiteral("'SEM CPF', datetime.date(2011, 5, 1), 'FEMININO', '', '', '', 'FILHO', ''")});
    testsupport::MessageRecorder msgs;
    TfrmIncluirDependenteExcel f;
    f.idVenda = idVenda;
    f.btnSalvar->click();
    EXPECT_EQ(msgs.messages.back().text, QStringLiteral("Não Itens a Salvar"));
    f.EscolheArquivo = [&] { return arq; };
    f.btnArquivo->click();
    ASSERT_EQ(f.lvDependentes->topLevelItemCount(), 2);
    EXPECT_EQ(f.lvDependentes->topLevelItem(0)->text(5), QStringLiteral("01234567890"));
    f.btnSalvar->click();
    f.btnSalvar->click();
    EXPECT_EQ(f.lvDependentes->topLevelItem(0)->text(0), QStringLiteral("SUCESSO: Dependente Incluido"));
    EXPECT_EQ(f.lvDependentes->topLevelItem(1)->text(0), QStringLiteral("ERRO: CPF é Obrigatório"));
    EXPECT_TRUE(msgs.messages.back().text.startsWith(QStringLiteral("ATENÇÃO\nHouve 1 Dependentes")));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comDependenteVenda where idVenda = %1").arg(idVenda)), 1);
    EXPECT_EQ(f.result(), 0);
}

// The workbook the demo ships beside its seed goes through the dialog as the demo says: four staff rows
// saved, the row of an unknown kinship left in error.
TEST_F(ImportaDependentes, PlanilhaDaDemonstracao)
{
    sql("insert into TbgParentesco (dsParentesco) values ('FILHO(A)'), ('CÔNJUGE')");
    sql(QStringLiteral("update comVenda set flPessoaFisica = false where idVenda = %1").arg(idVenda));
    adicionaServico(1474);
    testsupport::MessageRecorder msgs;
    TfrmIncluirDependenteExcel f;
    f.idVenda = idVenda;
    f.EscolheArquivo = [] { return db::Migrator::findDbFolder() + QStringLiteral("/seed/1718_demo_dependentes_empresa.xlsx"); };
    f.btnArquivo->click();
    ASSERT_EQ(f.lvDependentes->topLevelItemCount(), 5) << msgs.last().toStdString();
    f.btnSalvar->click();
    QStringList status;
    for (int i = 0; i < f.lvDependentes->topLevelItemCount(); ++i)
        status << f.lvDependentes->topLevelItem(i)->text(0);
    EXPECT_EQ(status.count(QStringLiteral("SUCESSO: Dependente Incluido")), 4) << status.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(status[4].startsWith(QStringLiteral("ERRO"))) << status[4].toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comDependenteVenda where idVenda = %1 and dtNascimento is not null"
                                   " and idGenero in (1, 2)").arg(idVenda)), 4);
}
