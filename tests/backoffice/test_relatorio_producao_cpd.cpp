// The production report: the time window with and without hours, per user (by key) and per day, archived
// documents, rejections, the kinds never counted, and the screen with its report types read from the PDF.
#include "tests/backoffice/FixtureRelatoriosCPD.h"
#include "tests/support/Pdf.h"

#include "backoffice/cpd/frmRelProducaoCPD.h"
#include "backoffice/relatorios/RelatorioProducaoCPD.h"
#include "core/db/Query.h"
#include "core/report/Report.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using backoffice::FiltroProducaoCPD;

namespace {

// Attendances by the fixture's user (OPERADOR CPD) and by two users both named "MARIA" (9201, 9202), on the
// days 1 to 3 of the window, and one archived document on day 2.
class RelatorioProducao : public testsupport::FixtureRelatoriosCPD {
protected:
    void SetUp() override
    {
        FixtureRelatoriosCPD::SetUp();
        if (HasFatalFailure())
            return;
        sql("insert into tbgPessoa (idPessoa, nmPessoa) values (9201, 'MARIA'), (9202, 'MARIA  ');"
            "insert into segUsuario (idPessoa, nmLogin) values (9201, 'maria1'), (9202, 'maria2')");
        atende(3, kUsuario, 1, "07:59");   // before the hour window
        atende(3, kUsuario, 1, "15:00");   // in it
        atende(3, kUsuario, 3, "13:00");   // after it
        atende(12, kUsuario, 2, "10:00");  // attachments: never counted
        atende(1, kUsuario, 2, "10:00");   // booklets: left out
        atende(5, 9201, 2, "10:00");
        atende(10, 9202, 2, "11:00");
        sql(QStringLiteral("insert into arqDocumentoArquivo (idUsuarioArquivou, dtArquivado) values (%1, '%2 09:00')")
                .arg(kUsuario)
                .arg(dia(2).toString(Qt::ISODate)));
    }
    void atende(int op, int usuario, int n, const char *hora)
    {
        const int id = pedido(op, 601, 10, 0);
        sql(QStringLiteral("update cpdSolicitacao set idUsuarioAtende = %1, dtAtendida = '%2 %3' where idSolicitacao = %4")
                .arg(usuario)
                .arg(dia(n).toString(Qt::ISODate), QLatin1String(hora))
                .arg(id));
    }
    // Each row as its first column and its non-zero counts ("AltContratual=2").
    static QStringList linhas(db::Query &q)
    {
        QStringList r;
        for (q.first(); !q.eof(); q.next()) {
            QStringList l{q.field(0).asString()};
            for (int c = 1; c < q.fieldCount(); ++c)
                if (q.field(c).asInteger() != 0)
                    l << q.fieldNames().at(c) + QLatin1Char('=') + q.field(c).asString();
            r << l.join(QLatin1Char(' '));
        }
        return r;
    }
    FiltroProducaoCPD janela(bool porHora) const
    {
        return backoffice::JanelaProducao(dia(1), dia(3), porHora, QTime(8, 0), QTime(12, 0));
    }
};

} // namespace

TEST_F(RelatorioProducao, TypedHours)
{
    const QList<QPair<QString, QTime>> casos{{"08:00", QTime(8, 0)}, {" 8:30", QTime(8, 30)}, {"23:59", QTime(23, 59)},
                                             {"24:00", QTime()},      {"12:60", QTime()},     {"__:__", QTime()},
                                             {"1_:00", QTime(1, 0)}};
    for (const auto &[texto, hora] : casos)
        EXPECT_EQ(backoffice::HoraDigitada(texto), hora) << texto.toStdString();
}

// From 08:00 of the first day to 12:00 of the last: 15:00 of day one counts, 13:00 of the last day does not;
// without hours the whole days count. Each user key has its row, whatever the names.
TEST_F(RelatorioProducao, PerUserWindowAndKinds)
{
    db::Query q;
    backoffice::AbreProducaoPorUsuario(q, janela(true));
    EXPECT_EQ(linhas(q), (QStringList{"MARIA PreContrato=1", "MARIA Aditivos=1", "OPERADOR CPD AltContratual=1 ArqDoc=1"}));
    backoffice::AbreProducaoPorUsuario(q, janela(false));
    EXPECT_EQ(linhas(q).last(), QStringLiteral("OPERADOR CPD AltContratual=3 ArqDoc=1"));

    FiltroProducaoCPD f = janela(false);
    f.usuarios = {9202};
    backoffice::AbreProducaoPorUsuario(q, f);
    EXPECT_EQ(linhas(q), QStringList{"MARIA Aditivos=1"});
    // The rejections of the window by their rejecting user: S1 (sale) on day 1, S1 and S2 on days 2 and 3.
    backoffice::AbreRejeicoesPorUsuario(q, janela(false));
    EXPECT_EQ(linhas(q), QStringList{"OPERADOR CPD AltContratual=1 PreContrato=2"});
    EXPECT_EQ(q.fieldCount(), 9);   // no archived documents among rejections
}

// One row per day with a count: the archived document alone makes day 2's row.
TEST_F(RelatorioProducao, PerDay)
{
    db::Query q;
    backoffice::AbreProducaoPorDia(q, janela(true));
    EXPECT_EQ(linhas(q), (QStringList{br(dia(1)) + " AltContratual=1", br(dia(2)) + " PreContrato=1 Aditivos=1 ArqDoc=1"}));
    FiltroProducaoCPD f = janela(false);
    f.usuarios = {kUsuario};
    backoffice::AbreProducaoPorDia(q, f);
    EXPECT_EQ(linhas(q), (QStringList{br(dia(1)) + " AltContratual=2", br(dia(2)) + " ArqDoc=1", br(dia(3)) + " AltContratual=1"}));
    backoffice::AbreRejeicoesPorDia(q, janela(false));
    EXPECT_EQ(linhas(q), (QStringList{br(dia(1)) + " PreContrato=1", br(dia(2)) + " PreContrato=1", br(dia(3)) + " AltContratual=1"}));
}

// Each report type shows its pages only; the hour window reaches the report through the screen.
TEST_F(RelatorioProducao, ReportTypesThroughTheScreen)
{
    QTemporaryDir dir;
    QString texto;
    TfrmImpContratoPai::Visualizador() = [&](report::Report &r) {
        const QString pdf = dir.filePath(QStringLiteral("p.pdf"));
        r.exportPdf(pdf);
        texto = testsupport::pdfText(pdf);
    };
    auto *f = new TfrmRelProducaoCPD;
    f->show();
    EXPECT_EQ(f->clbUsuarios->count(), 3);   // those who attended other kinds than 1, 2 and 4
    EXPECT_FALSE(f->EdtHrInicio->isEnabled());
    f->EdtDtIni->setText(br(dia(1)));
    f->EdtDtFim->setText(br(dia(3)));
    f->chbFiltrarPorHora->click();
    EXPECT_TRUE(f->EdtHrInicio->isEnabled());
    f->EdtHrInicio->setText(QStringLiteral("08:00"));
    f->EdtHrFim->setText(QStringLiteral("12:00"));

    struct Caso {
        QRadioButton *botao;
        bool usuario, diario;
    };
    for (const Caso &c : {Caso{f->rbTudo, true, true}, Caso{f->rbResumoUsuario, true, false}, Caso{f->rbResumoDiario, false, true}}) {
        c.botao->click();
        texto.clear();
        f->btnVisualiza->click();
        ASSERT_TRUE(mensagens.texts().isEmpty()) << mensagens.last().toStdString();
        EXPECT_EQ(texto.contains(QStringLiteral("Resumo por Usuário")), c.usuario) << c.botao->text().toStdString();
        EXPECT_EQ(texto.contains(QStringLiteral("Resumo Diário")), c.diario) << c.botao->text().toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Período: de %1 08:00 até %2 12:00").arg(br(dia(1)), br(dia(3)))));
    }
    TfrmImpContratoPai::Visualizador() = nullptr;
    f->close();
}

// Wrong dates and times are named and focused before any query.
TEST_F(RelatorioProducao, RefusesWrongDatesAndTimes)
{
    bool mostrou = false;
    TfrmImpContratoPai::Visualizador() = [&](report::Report &) { mostrou = true; };
    auto *f = new TfrmRelProducaoCPD;
    f->show();
    struct Caso {
        QLineEdit *campo;
        const char *valor, *mensagem;
    };
    f->chbFiltrarPorHora->click();
    f->EdtHrInicio->setText(QStringLiteral("08:00"));
    f->EdtHrFim->setText(QStringLiteral("18:00"));
    for (const Caso &c : {Caso{f->EdtDtFim, "32/01/2024", "A data final digitada é inválida."},
                          Caso{f->EdtDtIni, "  /  /    ", "A data inicial digitada é inválida."},
                          Caso{f->EdtHrInicio, "25:00", "A hora inicial digitada é inválida."},
                          Caso{f->EdtHrFim, "1", "A hora final digitada é inválida."}}) {
        const QString antes = c.campo->text();
        c.campo->setText(QString::fromLatin1(c.valor));
        f->btnVisualiza->click();
        EXPECT_EQ(mensagens.last(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(f->focusWidget(), c.campo) << c.mensagem;
        c.campo->setText(antes);
    }
    EXPECT_FALSE(mostrou);
    TfrmImpContratoPai::Visualizador() = nullptr;
    f->close();
}
