// Active telemedicine clients: which contract services count in a month (overdue fees, adhesion,
// cancelled registrations, branch filters), the workbook read back by openpyxl and the screen through
// its widgets.
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "partners/convenios/ClientesAtivosTelemedicina.h"
#include "partners/telas/frmImpClientesAtivosTeleMedicina.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Peers.h"
#include "tests/support/PgFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// Competence 03/2024 (d1 2024-03-01, d2 2024-04-01). Branches 10 "LOJA ALFA" (regional NORTE, ADM NORTE),
// 11 "LOJA BETA" (SUL, ADM SUL), both seen by user 9600, and 12 "LOJA GAMA" (NORTE) that he does not see.
// Service 1 has telemedicine access, service 2 not. Contracts:
//   100 adhered on the month's last day, one unpaid fee due in the month; three lives; registrations: one
//       open, one cancelled on the month's first day, one the day before; service 2 beside it
//   101 adhered on the next month's first day
//   102 two overdue fees: one unpaid, one paid after the month with a value
//   103 one unpaid fee, one paid after the month with value 0, and fees that do not count (deleted, of
//       another type, due in the next month, paid within the month)
//   104 branch 11, its registration cancelled within the month; 105 branch 12
const char *const kBase = R"SQL(
insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value values (1, 'FUNERÁRIA')
    on conflict do nothing;
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'NORTE'), (2, 'SUL'), (3, 'DESATIVADA');
update tbgRegional set flDesativada = true where idRegional = 3;
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional) overriding system value
    values (1, 'ADM NORTE', 1), (2, 'ADM SUL', 2);
insert into tbgFilial (idFilial, nmFilial, idRegional, idFilialAdministrativa, idRamoDeAtividade) overriding system value
    values (10, 'LOJA ALFA', 1, 1, 1), (11, 'LOJA BETA', 2, 2, 1), (12, 'LOJA GAMA', 1, 1, 1);
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values
    (700, 'Titular A', true), (701, 'Titular B', true), (702, 'Titular C', true), (703, 'Titular D', true),
    (704, 'Titular E', true), (705, 'Titular F', true), (710, 'Dependente', true), (711, 'Outro Dependente', true);
insert into cntServico (idServico, dsServico, flAcessoTeleMedicina) overriding system value
    values (1, 'TELE BÁSICA  ', true), (2, 'PLANO', false);
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao) overriding system value values
    (100, 1000, 700, 10, '2020-01-01'), (101, 1010, 701, 10, '2020-01-01'), (102, 1020, 702, 10, '2020-01-01'),
    (103, 1030, 703, 10, '2020-01-01'), (104, 1040, 704, 11, '2020-01-01'), (105, 1050, 705, 12, '2020-01-01');
insert into cntServicoContrato (idContrato, idServico, dtAdesao) values
    (100, 1, '2024-03-31'), (100, 2, '2020-01-01'), (101, 1, '2024-04-01'), (102, 1, '2020-01-01'),
    (103, 1, '2020-01-01'), (104, 1, '2023-06-15'), (105, 1, '2020-01-01');
insert into cntServicoCliente (idContrato, idServico, idPessoa) values
    (100, 1, 700), (100, 1, 710), (100, 1, 711), (100, 2, 700), (104, 1, 704);
insert into tbgAssinaturaTopMed (idContrato, idPessoa, idServico, dtCancelamento) values
    (100, 700, 1, null), (100, 710, 1, '2024-03-01 00:00'), (100, 711, 1, '2024-02-29 23:59'),
    (104, 704, 1, '2024-03-20 10:00');
insert into cntFatura (idContrato, cdReferencia, idTipoFatura, dtVencimento, dtPago, vlFatura, vlPago, flExcluida) values
    (100, '03/2024', 2, '2024-03-10', null, 50, null, false),
    (102, '01/2024', 2, '2024-01-10', null, 50, null, false),
    (102, '02/2024', 2, '2024-02-10', '2024-04-05', 50, 50, false),
    (103, '03/2024', 2, '2024-03-10', null, 50, null, false),
    (103, '02/2024', 2, '2024-02-10', '2024-04-02', 50, 0, false),
    (103, '01/2024', 2, '2024-01-10', null, 50, null, true),
    (103, '001', 14, '2024-01-10', null, 50, null, false),
    (103, '04/2024', 2, '2024-04-01', null, 50, null, false),
    (103, '12/2023', 2, '2023-12-10', '2024-03-31 18:00', 50, 50, false);
)SQL";

class ClientesAtivosTeleMedicina : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QString::fromUtf8(kBase));
        entraComo(9600, QStringLiteral("TELEATIVOS"), {109000253});
        sql(QStringLiteral("update segUsuario set idFilial = 10 where idPessoa = 9600;"
                           "insert into segVisibilidadeFilial (idUsuario, idFilial) values (9600, 10), (9600, 11)"));
    }

    conveniados::FiltroClientesAtivosTeleMedicina filtro(const QDate &competencia = QDate(2024, 3, 1))
    {
        conveniados::FiltroClientesAtivosTeleMedicina f;
        f.competencia = competencia;
        f.idUsuarioLogado = 9600;
        return f;
    }

    // "contract|service|branch|lives|registered" per row.
    static QStringList linhas(db::Query &q)
    {
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << QStringList{q.fieldByName(QStringLiteral("cdContrato")).asString(),
                             q.fieldByName(QStringLiteral("dsServico")).asString().trimmed(),
                             q.fieldByName(QStringLiteral("nmFilial")).asString(),
                             q.fieldByName(QStringLiteral("QtdVida")).asString(),
                             q.fieldByName(QStringLiteral("QtdRegistro")).asString()}
                     .join(QLatin1Char('|'));
        return r;
    }

    QStringList linhas(const conveniados::FiltroClientesAtivosTeleMedicina &f)
    {
        db::Query q;
        conveniados::AbreClientesAtivosTeleMedicina(q, f);
        return linhas(q);
    }

    // Rows 2 to the last of the sheet as "A|B|C|D|E" (formulas as typed), then the style checks asked.
    static QStringList leitura(const QString &arquivo, const QString &extra = QString())
    {
        QProcess py;
        py.start(testsupport::systemPython(),
                 {QStringLiteral("-c"),
                  QStringLiteral("import openpyxl, sys\n"
                                 "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                 "print(','.join(wb.sheetnames))\n"
                                 "ws = wb['ClientesTeleMedicina']\n"
                                 "for r in range(2, ws.max_row + 1):\n"
                                 "    print('|'.join('' if c.value is None else str(c.value) for c in ws[r][:5]))\n")
                      + extra,
                  arquivo});
        if (!py.waitForFinished(30000))
            return {};
        QStringList r = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'));
        if (r.size() < 2)
            ADD_FAILURE() << py.readAllStandardError().toStdString();
        return r;
    }

    QString planilha(const conveniados::FiltroClientesAtivosTeleMedicina &f, bool exibeQtdVida)
    {
        db::Query q;
        conveniados::AbreClientesAtivosTeleMedicina(q, f);
        office::PastaDeTrabalho pasta;
        conveniados::MontaPlanilhaClientesAtivosTeleMedicina(pasta, f.competencia.toString(QStringLiteral("MM/yyyy")), q,
                                                             exibeQtdVida, QColor(0, 0, 128));
        const QString arquivo = dir.filePath(QStringLiteral("clientes%1.xlsx").arg(++arquivos));
        QString erro;
        EXPECT_TRUE(pasta.salvar(arquivo, &erro)) << erro.toStdString();
        return arquivo;
    }

    static QStringList textos(const QListWidget *l)
    {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << l->item(i)->text();
        return t;
    }

    static void marca(QListWidget *l, const QString &texto)
    {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text() == texto) {
                l->item(i)->setCheckState(Qt::Checked);
                return;
            }
        ADD_FAILURE() << "no item " << texto.toStdString();
    }

    QTemporaryDir dir;
    int arquivos = 0;
    MessageRecorder msgs;
};

// Two overdue fees leave a contract out, one keeps it; a fee paid after the month with value 0, a deleted
// one, one of another type, one due next month and one paid within the month are not overdue. Adhesion
// on the month's last day is in, on the next month's first day out. A registration cancelled on the first
// day counts, the day before not. Nothing ticked: the user's branches only (not 105 of branch 12).
TEST_F(ClientesAtivosTeleMedicina, ContratosDoMes)
{
    EXPECT_EQ(linhas(filtro()), (QStringList{QStringLiteral("1000|TELE BÁSICA|LOJA ALFA|3|2"),
                                             QStringLiteral("1030|TELE BÁSICA|LOJA ALFA|0|0"),
                                             QStringLiteral("1040|TELE BÁSICA|LOJA BETA|1|1")}));
    // In April 101 has adhered, 102's fee paid on 5 April is no longer overdue, 103's April fee is its second
    // overdue one and the registrations cancelled in March no longer count.
    EXPECT_EQ(linhas(filtro(QDate(2024, 4, 1))), (QStringList{QStringLiteral("1000|TELE BÁSICA|LOJA ALFA|3|1"),
                                                              QStringLiteral("1010|TELE BÁSICA|LOJA ALFA|0|0"),
                                                              QStringLiteral("1020|TELE BÁSICA|LOJA ALFA|0|0"),
                                                              QStringLiteral("1040|TELE BÁSICA|LOJA BETA|1|0")}));

    struct Caso { const char *nome; std::function<void(conveniados::FiltroClientesAtivosTeleMedicina &)> ajusta;
                  QStringList contratos; };
    const Caso casos[] = {
        {"regional SUL", [](auto &f) { f.regionais = {2}; }, {"1040"}},
        {"adm NORTE", [](auto &f) { f.filiaisAdm = {1}; }, {"1000", "1030"}},
        {"branch BETA", [](auto &f) { f.filiais = {11}; }, {"1040"}},
        {"regional and branch apart", [](auto &f) { f.regionais = {1}; f.filiais = {11}; }, {}},
        {"a branch not seen", [](auto &f) { f.filiais = {12}; }, {}},
        {"a user without branches", [](auto &f) { f.idUsuarioLogado = 9601; }, {}},
    };
    for (const Caso &c : casos) {
        conveniados::FiltroClientesAtivosTeleMedicina f = filtro();
        c.ajusta(f);
        QStringList contratos;
        for (const QString &l : linhas(f))
            contratos << l.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(contratos, c.contratos) << c.nome;
    }

    const struct { const char *texto; QDate inicio; } competencias[] = {
        {"03/2024", QDate(2024, 3, 1)}, {"12/1999", QDate(1999, 12, 1)}, {"13/2024", QDate()},
        {"00/2024", QDate()}, {"/", QDate()}, {"3/2024", QDate()}, {"", QDate()}};
    for (const auto &c : competencias)
        EXPECT_EQ(conveniados::InicioCompetencia(QString::fromLatin1(c.texto)), c.inicio) << c.texto;
}

// The sheet: title lines, headings on row 6 in the system's colour, rows from 7 alternating white and grey,
// the total row with its sums; without the lives column four columns and one sum; with no rows the total
// row is row 7 with 0, not a sum over itself.
TEST_F(ClientesAtivosTeleMedicina, Planilha)
{
    const QString estilos = QStringLiteral(
        "print(ws['A2'].font.b, ws['A2'].font.sz, ws['A2'].font.name, ws['A3'].font.sz, ws['A2'].alignment.horizontal)\n"
        "print(ws['A6'].font.b, ws['A6'].font.sz, ws['A6'].font.color.rgb, ws['A6'].fill.fgColor.rgb)\n"
        "print(ws['A7'].fill.fgColor.rgb, ws['A8'].fill.fgColor.rgb, ws['C7'].font.sz, ws['C7'].font.name)\n"
        "print(ws.page_setup.paperSize, ws.max_column)\n");
    const QStringList com = leitura(planilha(filtro(), true), estilos);
    ASSERT_GE(com.size(), 14);
    EXPECT_EQ(com.mid(0, 9), (QStringList{QStringLiteral("ClientesTeleMedicina"),
                                          QStringLiteral("TAVORO - ASSISTÊNCIA FAMILIAR LUMEIRA||||"),
                                          QStringLiteral("Relatório de Clientes Vitrela||||"),
                                          QStringLiteral("Competência: 03/2024||||"),
                                          QStringLiteral("||||"),
                                          QStringLiteral("Serviço|Filial|Contrato|Qtd Vidas|Qtd Registrados"),
                                          QStringLiteral("TELE BÁSICA|LOJA ALFA|1000|3|2"),
                                          QStringLiteral("TELE BÁSICA|LOJA ALFA|1030|0|0"),
                                          QStringLiteral("TELE BÁSICA|LOJA BETA|1040|1|1")}));
    EXPECT_EQ(com[9], QStringLiteral("TOTAL|||=SUM(D7:D9)|=SUM(E7:E9)"));
    EXPECT_EQ(com[10], QStringLiteral("True 14.0 Tahoma 10.0 left"));
    EXPECT_EQ(com[11], QStringLiteral("True 10.0 FFFFFFFF FF000080"));
    EXPECT_EQ(com[12], QStringLiteral("FFFFFFFF FFD7D9DB 9.0 Tahoma"));
    EXPECT_EQ(com[13], QStringLiteral("9 5"));

    const QStringList sem = leitura(planilha(filtro(), false), QStringLiteral("print(ws.max_column)\n"));
    ASSERT_GE(sem.size(), 11);
    EXPECT_EQ(sem[5], QStringLiteral("Serviço|Filial|Contrato|Qtd Registrados"));
    EXPECT_EQ(sem[6], QStringLiteral("TELE BÁSICA|LOJA ALFA|1000|2"));
    EXPECT_EQ(sem[9], QStringLiteral("TOTAL|||=SUM(D7:D9)"));
    EXPECT_EQ(sem[10], QStringLiteral("4"));

    conveniados::FiltroClientesAtivosTeleMedicina vazio = filtro();
    vazio.filiais = {12};
    const QStringList nada = leitura(planilha(vazio, true), QStringLiteral("print(ws.max_row)\n"));
    ASSERT_GE(nada.size(), 8);
    EXPECT_EQ(nada[5], QStringLiteral("Serviço|Filial|Contrato|Qtd Vidas|Qtd Registrados"));
    EXPECT_EQ(nada[6], QStringLiteral("TOTAL|||0|0"));
    EXPECT_EQ(nada[7], QStringLiteral("7"));
}

// The screen: the competence of the server's month, the lists of the user's branches and their cascade,
// "Marca / Desmarca Todos", an invalid competence refused, and "Excel" writing the ticked choice under the
// loading window.
TEST_F(ClientesAtivosTeleMedicina, Tela)
{
    QStringList abertos;
    office::definirAbridor([&](const QString &a) { abertos << a; return true; });
    TfrmImpClientesAtivosTeleMedicina tela;
    tela.show();
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Clientes Ativos - TeleMedicina"));
    EXPECT_EQ(tela.edtCompetencia->text(), Local->Sessao().DataServidor().date().toString(QStringLiteral("MM/yyyy")));
    EXPECT_EQ(textos(tela.clbRegional), (QStringList{QStringLiteral("NORTE"), QStringLiteral("SUL")}));
    EXPECT_EQ(textos(tela.clbFilialAdm), (QStringList{QStringLiteral("ADM NORTE"), QStringLiteral("ADM SUL")}));
    EXPECT_EQ(textos(tela.clbFilial), (QStringList{QStringLiteral("LOJA ALFA"), QStringLiteral("LOJA BETA")}));

    marca(tela.clbRegional, QStringLiteral("SUL"));
    EXPECT_EQ(textos(tela.clbFilialAdm), QStringList{QStringLiteral("ADM SUL")});
    EXPECT_EQ(textos(tela.clbFilial), QStringList{QStringLiteral("LOJA BETA")});
    tela.chkRegional->click();   // every regional ticked: both again, nothing ticked below
    EXPECT_EQ(textos(tela.clbFilial).size(), 2);
    EXPECT_TRUE(ui::MarcadosClb(tela.clbFilial).isEmpty());
    tela.chkFilial->click();
    EXPECT_EQ(ui::MarcadosClb(tela.clbFilial), (QList<int>{10, 11}));
    tela.chkRegional->click();
    marca(tela.clbFilialAdm, QStringLiteral("ADM NORTE"));
    EXPECT_EQ(textos(tela.clbFilial), QStringList{QStringLiteral("LOJA ALFA")});

    for (const char *invalida : {"13/2024", "  /2024"}) {
        msgs.clear();
        tela.edtCompetencia->setText(QString::fromLatin1(invalida));
        tela.btnExcel->click();
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Informe uma Competência Válida")}) << invalida;
        EXPECT_EQ(msgs.messages.value(0).kind, MessageSink::Kind::Error);
    }
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_TRUE(msgs.loadingTexts.isEmpty());

    msgs.clear();
    tela.edtCompetencia->setText(QStringLiteral("03/2024"));
    tela.chkColuna->setChecked(true);
    tela.btnExcel->click();
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(msgs.loadingTexts, QStringList{QStringLiteral("Carregando Dados e Montando Excel")});
    EXPECT_FALSE(msgs.loadingOpen);
    EXPECT_EQ(tela.idRegional, QString());
    EXPECT_EQ(tela.idFilialAdm, QStringLiteral("1"));
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(abertos[0], tela.ArquivoGerado);
    const QStringList visto = leitura(abertos[0]);
    ASSERT_GE(visto.size(), 9);
    EXPECT_EQ(visto.mid(6, 3), (QStringList{QStringLiteral("TELE BÁSICA|LOJA ALFA|1000|3|2"),
                                            QStringLiteral("TELE BÁSICA|LOJA ALFA|1030|0|0"),
                                            QStringLiteral("TOTAL|||=SUM(D7:D8)|=SUM(E7:E8)")}));
    office::definirAbridor({});
}

} // namespace
