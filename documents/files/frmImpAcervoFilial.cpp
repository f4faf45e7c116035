/*
 * Lets the user narrow down branches through three linked check lists and previews a report of
 * their pictures. The marks in clbRegional decide what MontaFilialAdm loads, and the marks in both
 * upper lists decide what MontaFilial loads, so the lists are always rebuilt from top to bottom.
 * btnVisualizarClick gathers the marks into a filter, downloads the pictures to a temporary folder
 * and hands them to the report as rows.
 */
#include "documents/files/frmImpAcervoFilial.h"
#include "documents/files/Acervo.h"
#include "documents/files/ImpressaoAcervo.h"
#include "aftersales/relatorios/RelatoriosPosVenda.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

QV_REGISTRA_TELA(TfrmImpAcervoFilial);

TfrmImpAcervoFilial::TfrmImpAcervoFilial(QWidget *parent) : TfrmImpContratoPai(QStringLiteral("Impressão de Acervo"), parent)
{
    AplicaMetadados(this);
    clbRegional = NovaCheckList("clbRegional", QStringLiteral("REGIONAIS"), "chkRegional", &chkRegional);
    clbFilialAdm = NovaCheckList("clbFilialAdm", QStringLiteral("FILIAIS ADM"), "chkFilialAdm", &chkFilialAdm);
    clbFilial = NovaCheckList("clbFilial", QStringLiteral("FILIAL"), "chkFilial", &chkFilial);
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    // A change in a regional rebuilds both lists below it. The order matters: MontaFilial reads
    // the marks of clbFilialAdm, which MontaFilialAdm has just reloaded.
    connect(clbRegional, &QListWidget::itemChanged, this, [this] { ExecutaAcao([this] { MontaFilialAdm(); MontaFilial(); }); });
    connect(clbFilialAdm, &QListWidget::itemChanged, this, [this] { ExecutaAcao([this] { MontaFilial(); }); });
    // clicked is raised by the user and not by setChecked, so only a real click marks the whole
    // list. The marks are set first because the rebuilds read them.
    connect(chkRegional, &QCheckBox::clicked, this, [this] {
        ExecutaAcao([this] { MarcaTodos(clbRegional, chkRegional->isChecked()); MontaFilialAdm(); MontaFilial(); });
    });
    connect(chkFilialAdm, &QCheckBox::clicked, this, [this] {
        ExecutaAcao([this] { MarcaTodos(clbFilialAdm, chkFilialAdm->isChecked()); MontaFilial(); });
    });
    // Nothing depends on the branch list until the print, so no list is rebuilt here.
    connect(chkFilial, &QCheckBox::clicked, this, [this] { MarcaTodos(clbFilial, chkFilial->isChecked()); });
}

// The regionals are loaded first, as the two lists below take their marks as parameters.
void TfrmImpAcervoFilial::FormShow()
{
    TfrmImpContratoPai::FormShow();
    PreencheClb(clbRegional, aftersales::SqlRegionaisVisiveis(), QStringLiteral("idRegional"), QStringLiteral("nmRegional"),
                {{QStringLiteral("usu"), Local->idUsuario}});
    MontaFilialAdm();
    MontaFilial();
}

void TfrmImpAcervoFilial::MontaFilialAdm()
{
    PreencheClb(clbFilialAdm, aftersales::SqlFiliaisAdmVisiveis(false), QStringLiteral("idFilialAdministrativa"),
                QStringLiteral("nmFilialAdministrativa"),
                {{QStringLiteral("usu"), Local->idUsuario}, {QStringLiteral("reg"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional))}});
}

// Takes the marks of both lists above, so it runs after either of them changes.
void TfrmImpAcervoFilial::MontaFilial()
{
    PreencheClb(clbFilial, aftersales::SqlFiliaisVisiveis(false), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
                {{QStringLiteral("usu"), Local->idUsuario},
                 {QStringLiteral("reg"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional))},
                 {QStringLiteral("fa"), db::ArrayDeChaves(ui::MarcadosClb(clbFilialAdm))}});
}

void TfrmImpAcervoFilial::btnVisualizarClick()
{
    acervo::FiltroImpressaoAcervo f;
    f.idUsuario = Local->idUsuario;
    f.regionais = ui::MarcadosClb(clbRegional);
    f.filiaisAdm = ui::MarcadosClb(clbFilialAdm);
    f.filiais = ui::MarcadosClb(clbFilial);
    // The pictures of this print live in a folder of their own, removed after the preview.
    const QString base = QDir(Local->PastaTemporaria).filePath(QStringLiteral("ArquivosAmazonS3"));
    // mkpath also succeeds when the folder is already there; it is needed because QTemporaryDir
    // creates only the last level of its path.
    if (!QDir().mkpath(base)) {
        Local->MSG_OK(QStringLiteral("ERRO: a pasta temporária para visualização de arquivos não existe."), true);
        return;
    }
    // The X's are replaced by random characters, so two prints at the same time do not share a
    // folder. The folder is deleted with this object at the end of the method, so it must stay
    // declared outside the inner block.
    QTemporaryDir pasta(base + QStringLiteral("/acervo-XXXXXX"));
    if (!pasta.isValid()) {
        Local->MSG_OK(QStringLiteral("ERRO: a pasta temporária para visualização de arquivos não existe."), true);
        return;
    }
    QList<acervo::FotoDoAcervo> fotos;
    QStringList faltando;
    QString erro;
    {
        // Lives only inside these braces, so it is gone before an error message opens; that is why
        // the error is kept as text and shown afterwards.
        Carregando c(QStringLiteral("Montando as Imagens..."));
        try {
            acervo::TAcervo a(Local->Armazenamento());
            fotos = acervo::BaixaFotos(a, f, pasta.path(), faltando);
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
        }
    }
    // The prefix is added only when missing: "ERRO: x" stays as it is and "x" becomes "ERRO: x".
    if (!erro.isEmpty())
        Local->MSG_OK(erro.startsWith(QLatin1String("ERRO: ")) ? erro : QStringLiteral("ERRO: ") + erro, true);
    // Declared before the report, which receives its address: locals are destroyed in reverse
    // order, so the rows outlast the report.
    acervo::LinhasDoAcervo linhas(fotos);
    report::Report r;
    if (!Local->CarregaRelatorio(QStringLiteral("AcervoFilial"), r))
        return;
    r.setDataset(QStringLiteral("Analitico"), &linhas);
    Mostra(r);
}
