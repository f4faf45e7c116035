/*
 * Asks for a contract number and shows, through the report template ArquivosPorContrato, the rows
 * that MontaArquivosDoContrato selects for it. A click runs Imprimir inside ExecutaAcao: the
 * number is checked, the query opened, the template loaded, and the filled report goes to the
 * function held by Visualizador or, when none is set, to the preview. The form deletes itself on
 * close.
 */
#include "booklets/telas/frmImpArquivosPorContrato.h"

#include "booklets/arquivos/RelatoriosDeCarne.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/PecasDialogo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpArquivosPorContrato);

// The function lives in a static inside this method, so one setting serves every instance of the
// form, and the returned reference lets a caller assign it.
std::function<void(report::Report &)> &TfrmImpArquivosPorContrato::Visualizador()
{
    static std::function<void(report::Report &)> f;
    return f;
}

TfrmImpArquivosPorContrato::TfrmImpArquivosPorContrato(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmImpArquivosPorContrato"), QStringLiteral("Arquivos gerados por contrato"),
                            QSize(460, 170));
    AplicaMetadados(this);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Contrato"), this));
    EdtCdContrato = Nomeado<QLineEdit>(this, "EdtCdContrato");
    EdtCdContrato->setMaxLength(9);
    h->addWidget(EdtCdContrato, 1);
    v->addLayout(h);
    auto *explica = new QLabel(QStringLiteral("Este relatório exibe os nomes dos arquivos para geração de carnês em"
                                              " gráfica onde este contrato está incluso"),
                               this);
    explica->setWordWrap(true);
    v->addWidget(explica);
    auto *hb = new QHBoxLayout;
    hb->addStretch();
    btnImprimir = Nomeado<QPushButton>(this, "btnImprimir", QStringLiteral("Imprimir"));
    btnImprimir->setAutoDefault(false);
    hb->addWidget(btnImprimir);
    v->addLayout(hb);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { Imprimir(); }); });
}

void TfrmImpArquivosPorContrato::Imprimir()
{
    const QString cd = EdtCdContrato->text();
    for (const QChar c : cd) {
        // Tests the untrimmed text against the ASCII digits, so "12 3" is refused before the query
        // is built.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            Local->MSG_OK(QStringLiteral("Você deve digitar somente números!"), true);
            EdtCdContrato->setFocus();
            return;
        }
    }
    db::Query QRY;
    booklets::MontaArquivosDoContrato(QRY, cd);
    QRY.open();
    report::Report r;
    if (!Local->CarregaRelatorio(QStringLiteral("ArquivosPorContrato"), r))
        return;
    // The report gets a pointer to the local query; QRY is declared before r and so is destroyed
    // after it.
    r.setDataset(QStringLiteral("frxDBDataset1"), &QRY);
    r.setVariable(QStringLiteral("Contrato"), cd.trimmed());
    if (Visualizador())
        Visualizador()(r);
    else
        r.preview(this);
}
