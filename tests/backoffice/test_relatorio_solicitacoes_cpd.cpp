// The request report: every kind listed with its count (0 when none), each request once, the filters on the
// filing branch and the hierarchy, and the screen through its widgets.
#include "tests/backoffice/FixtureRelatoriosCPD.h"
#include "tests/support/Pdf.h"

#include "backoffice/cpd/frmImpSolicitacaoCPD.h"
#include "backoffice/relatorios/RelatorioSolicitacoesCPD.h"
#include "core/db/Query.h"
#include "core/report/Report.h"

#include <QComboBox>
#include <functional>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

using backoffice::FiltroSolicitacoesCPD;

namespace {

class RelatorioSolicitacoes : public testsupport::FixtureRelatoriosCPD {
protected:
    FiltroSolicitacoesCPD filtro() const
    {
        FiltroSolicitacoesCPD f;
        f.idUsuario = kUsuario;
        f.inicio = inicio;
        f.fim = fimDoMes();
        return f;
    }
    // Kind -> count, and the kinds in the listed order.
    static QMap<QString, int> contagens(db::Query &q, QStringList *ordem = nullptr)
    {
        QMap<QString, int> r;
        for (q.first(); !q.eof(); q.next()) {
            r.insert(q.fieldByName(QStringLiteral("nmOperacao")).asString(), q.fieldByName(QStringLiteral("Qtd")).asInteger());
            if (ordem)
                *ordem << q.fieldByName(QStringLiteral("nmOperacao")).asString();
        }
        return r;
    }
    static QMap<QString, int> semZeros(const QMap<QString, int> &m)
    {
        QMap<QString, int> r;
        for (auto it = m.begin(); it != m.end(); ++it)
            if (it.value())
                r.insert(it.key(), it.value());
        return r;
    }
};

} // namespace

// Every kind is listed, most requests first; the renewal that names a contract, the contract with two
// single-service rows and the add-on with two services count once each; the deleted sale and the hidden
// branch do not count; a contract request whose seller has no name still counts.
TEST_F(RelatorioSolicitacoes, EveryKindWithItsCount)
{
    db::Query q;
    backoffice::AbreSolicitacoesCPD(q, filtro());
    QStringList ordem;
    const QMap<QString, int> c = contagens(q, &ordem);
    EXPECT_EQ(c.size(), 12);
    EXPECT_EQ(c.value(QStringLiteral("Solicitação de Cartão"), -1), 0);
    EXPECT_EQ(semZeros(c), (QMap<QString, int>{{"Alteração Contratual", 2}, {"Aditivo", 1}, {"Pré-Contrato", 1}}));
    EXPECT_EQ(ordem.first(), QStringLiteral("Alteração Contratual"));
}

TEST_F(RelatorioSolicitacoes, Filters)
{
    struct Caso {
        const char *nome;
        std::function<void(FiltroSolicitacoesCPD &)> ajusta;
        int linhas;
        QMap<QString, int> contagens;
    };
    const QList<Caso> casos{
        {"tipos marcados", [](FiltroSolicitacoesCPD &f) { f.operacoes = {3, 10, 11}; }, 3,
         {{"Alteração Contratual", 2}, {"Aditivo", 1}}},
        {"regional SUL", [](FiltroSolicitacoesCPD &f) { f.idRegional = 2; }, 12, {{"Alteração Contratual", 1}, {"Aditivo", 1}}},
        {"filial CENTRO", [](FiltroSolicitacoesCPD &f) { f.idFilial = 10; }, 12, {{"Alteração Contratual", 1}, {"Pré-Contrato", 1}}},
        {"filial oculta", [](FiltroSolicitacoesCPD &f) { f.idFilial = 12; }, 12, {}},
        {"gecom CARLA", [](FiltroSolicitacoesCPD &f) { f.idGecom = 503; }, 12, {{"Alteração Contratual", 1}, {"Pré-Contrato", 1}}},
        {"sucre DANI", [](FiltroSolicitacoesCPD &f) { f.idSucre = 504; }, 12, {{"Pré-Contrato", 1}}},
        {"técnico EDU", [](FiltroSolicitacoesCPD &f) { f.idTecnico = 505; }, 12, {{"Pré-Contrato", 1}}},
        {"outro período", [this](FiltroSolicitacoesCPD &f) { f.inicio = f.fim = dia(1); }, 12, {}},
    };
    for (const Caso &c : casos) {
        FiltroSolicitacoesCPD f = filtro();
        c.ajusta(f);
        db::Query q;
        backoffice::AbreSolicitacoesCPD(q, f);
        EXPECT_EQ(q.recordCount(), c.linhas) << c.nome;
        EXPECT_EQ(semZeros(contagens(q)), c.contagens) << c.nome;
    }
}

TEST_F(RelatorioSolicitacoes, PreviewThroughTheScreen)
{
    QTemporaryDir dir;
    QString texto;
    TfrmImpContratoPai::Visualizador() = [&](report::Report &r) {
        const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
        r.exportPdf(pdf);
        texto = testsupport::pdfText(pdf);
    };
    auto *f = new TfrmImpSolicitacaoCPD;
    f->show();
    EXPECT_EQ(f->clbTipoSolicitacao->count(), 12);
    EXPECT_EQ(f->cbbFilial->count(), 3);   // "all" and the two visible branches
    f->EdtDtIni->setText(br(inicio));
    f->EdtDtFim->setText(br(fimDoMes()));
    f->btnVisualiza->click();
    ASSERT_TRUE(mensagens.texts().isEmpty()) << mensagens.last().toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Solicitações ao CPD - Sintético")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Período De: %1 até %2").arg(br(inicio), br(fimDoMes()))));
    EXPECT_TRUE(texto.contains(QStringLiteral("Solicitação de Cartão")));   // listed with 0

    // Only the checked kinds; the branch chosen is shown.
    for (int i = 0; i < f->clbTipoSolicitacao->count(); ++i)
        if (f->clbTipoSolicitacao->item(i)->text() == QStringLiteral("Aditivo"))
            f->clbTipoSolicitacao->item(i)->setCheckState(Qt::Checked);
    const int praia = f->cbbFilial->findText(QStringLiteral("LOJA PRAIA"));
    f->cbbFilial->setCurrentIndex(praia);
    emit f->cbbFilial->activated(praia);
    f->btnVisualiza->click();
    EXPECT_TRUE(texto.contains(QStringLiteral("Filial: LOJA PRAIA")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Solicitação de Cartão")));

    // A wrong date is named and focused.
    f->EdtDtFim->setText(QStringLiteral("30/02/2024"));
    texto.clear();
    f->btnVisualiza->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Data Final inválida, verifique"));
    EXPECT_EQ(f->focusWidget(), f->EdtDtFim);
    EXPECT_TRUE(texto.isEmpty());
    TfrmImpContratoPai::Visualizador() = nullptr;
    f->close();
}
