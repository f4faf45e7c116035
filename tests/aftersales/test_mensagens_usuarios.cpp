// Messages between users through their screen: the notice's checks and author, the recipients dialog, the
// attachments sent to and removed from a local upload peer, and the readers.
#include "tests/aftersales/FixtureCadastros.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/SegredosDeTeste.h"
#include "tests/support/Modal.h"

#include "aftersales/mensagens/ArquivosMensagem.h"
#include "aftersales/telas/frmCadMensagem.h"
#include "aftersales/telas/frmIncluirDestinatarioDaMensagem.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/ui/DataEdt.h"
#include "core/util/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using testsupport::FixtureCadastros;

namespace {

// The names of a multipart body's parts, in order, and the value of one of them.
QList<QByteArray> partes(const QByteArray &corpo)
{
    QList<QByteArray> r;
    // The word boundary keeps filename="..." from matching, since its name follows another letter;
    // without it the file part would be counted twice.
    const QRegularExpression re(QStringLiteral("\\bname=\"([^\"]+)\""));
    // Latin-1 maps each byte to one character, so binary file content in the body cannot break the
    // conversion.
    for (auto it = re.globalMatch(QString::fromLatin1(corpo)); it.hasNext();)
        r << it.next().captured(1).toLatin1();
    return r;
}
QByteArray campo(const QByteArray &corpo, const QByteArray &nome)
{
    const int p = corpo.indexOf("name=\"" + nome + "\"");
    // An absent part gives an empty array, the same result as a part with an empty value.
    if (p < 0)
        return QByteArray();
    const int inicio = corpo.indexOf("\r\n\r\n", p) + 4;
    return corpo.mid(inicio, corpo.indexOf("\r\n--", inicio) - inicio);
}

} // namespace

// Adds the steps for saving and finding a notice, and clears the upload settings so that one
// test's local peer is not used by the next.
class Mensagens : public FixtureCadastros {
protected:
    void TearDown() override
    {
        // The attachment test writes this section and the upload key; both are removed before the
        // base fixture finishes its own teardown.
        local->Ini->EraseSection(QStringLiteral("ServidorWeb"));
        testsupport::LimpaSegredosDeTeste();
        FixtureCadastros::TearDown();
    }
    // A notice typed and saved through the toolbar; its key (0 when refused).
    int nova(TfrmCadMensagem &f, const QString &inicio, const QString &fim, const QString &titulo, const QString &texto)
    {
        f.tbtInclui->click();
        f.edtDtInicio->setText(inicio);
        f.edtDtFim->setText(fim);
        f.edtTitulo->setText(titulo);
        f.redMensagem->setPlainText(texto);
        f.chkAtiva->setChecked(true);
        // The key is returned only when the table has grown, because ChaveID by itself does not
        // tell whether the save was refused. After a refusal the caller still has to cancel the
        // insertion.
        const int antes = conta(QStringLiteral("select count(*) from tbgMensagem"));
        f.tbtGrava->click();
        return conta(QStringLiteral("select count(*) from tbgMensagem")) > antes ? f.ChaveID : 0;
    }
    // The notice of that title, listed and shown.
    static void abre(TfrmCadMensagem &f, const QString &titulo)
    {
        // The entry at index 1 searches by title, and the entry at index 0, used further down, by
        // registration period.
        f.cmbLocalizaPor->setCurrentIndex(1);
        f.EdtTextoLocaliza->setText(titulo);
        f.BtnLocaliza->click();
        // A fatal assertion leaves only this helper, not the test that called it, so the caller
        // goes on after a failure here.
        ASSERT_EQ(f.QRY.recordCount(), 1);
        f.PGC->setCurrentIndex(1);
    }
};

// A notice needs both dates, a title and a text that are not blank; it is stored trimmed with the logged user
// as its author and the server's time; another user cannot alter it (the screen refuses, and so does the
// server), but adds recipients to it.
TEST_F(Mensagens, AutorEDestinatarios)
{
    TfrmCadMensagem f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Mensagens para os usuários"));
    struct Caso {
        const char *inicio, *fim, *titulo, *texto, *mensagem;
    };
    // Each case breaks one field and keeps the rest valid, so the message can only come from that
    // field: an empty start, a 32nd of March, a title of spaces and a text of spaces and a line
    // break.
    for (const Caso &c : {Caso{"", "10/03/2026", "Aviso", "Texto", "A data de Início de Circulação da mensagem digitada é inválida."},
                          Caso{"10/03/2026", "32/03/2026", "Aviso", "Texto", "A data de Fim de Circulação da mensagem digitada é inválida."},
                          Caso{"10/03/2026", "10/03/2026", "   ", "Texto", "O Título da mensagem é obrigatório."},
                          Caso{"10/03/2026", "10/03/2026", "Aviso", " \n ", "O Texto da mensagem é obrigatório."}}) {
        EXPECT_EQ(nova(f, QString::fromUtf8(c.inicio), QString::fromUtf8(c.fim), QString::fromUtf8(c.titulo),
                       QString::fromUtf8(c.texto)),
                  0);
        EXPECT_EQ(msgs.last(), QString::fromUtf8(c.mensagem));
        // Leaves the refused insertion, so that the next case starts from a new record.
        f.tbtCancela->click();
    }
    // Start and end on the same day are accepted, and the spaces around the title are there to be
    // trimmed.
    const int id = nova(f, QStringLiteral("10/03/2026"), QStringLiteral("10/03/2026"), QStringLiteral("  Manutenção  "),
                        QStringLiteral("Sistema fora do ar no sábado."));
    ASSERT_GT(id, 0) << msgs.texts().join('\n').toStdString();
    // The author, type 1 and registration time were never typed by nova(), so they must be filled
    // in by the save itself.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgMensagem where idMensagem = %1 and dsTitulo = 'Manutenção'"
                                   " and idUsuarioCadastro = 9200 and nnTipoMensagem = 1 and flAtiva"
                                   " and dtInicioCirculacao = '2026-03-10' and dtFimCirculacao = '2026-03-10'"
                                   " and dtCadastro > localtimestamp - interval '1 minute'").arg(id)), 1);

    // The registration period: the dates typed in the search mask, the last day included; an invalid one is told.
    f.cmbLocalizaPor->setCurrentIndex(0);
    const QDate hoje = QDate::currentDate();
    struct Periodo {
        QDate de, ate;
        int linhas;
    };
    // The notice was registered moments ago: a period from yesterday to tomorrow finds it, and one
    // that ended two days ago does not.
    for (const Periodo &p : {Periodo{hoje.addDays(-1), hoje.addDays(1), 1}, Periodo{hoje.addDays(-9), hoje.addDays(-2), 0}}) {
        f.EdtTextoLocaliza->setText(QStringLiteral("De: %1  até:  %2")
                                        .arg(p.de.toString(QStringLiteral("dd/MM/yyyy")), p.ate.toString(QStringLiteral("dd/MM/yyyy"))));
        f.BtnLocaliza->click();
        EXPECT_EQ(f.QRY.recordCount(), p.linhas) << f.EdtTextoLocaliza->text().toStdString();
    }
    // 31 February has the right shape but is not a date, so checking the mask alone would let it
    // through.
    f.EdtTextoLocaliza->setText(QStringLiteral("De: 31/02/2026  até:  01/03/2026"));
    f.BtnLocaliza->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe um período de cadastro válido (dd/mm/aaaa)."));
    EXPECT_EQ(f.QRY.recordCount(), 0);

    // The second user receives the same codes, so the refusal below depends on who wrote the
    // notice and not on missing rights.
    entraComo(9204, QStringLiteral("outro"), codigos());
    TfrmCadMensagem g;
    g.show();
    abre(g, QStringLiteral("Manutenção"));
    g.tbtAltera->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Mensagem cadastrada por outro usuário. Não é possível alterá-la."));
    EXPECT_EQ(g.GetOp(), TOperacao::b);
    // Sends the same change without the screen. The expected exception type matters: another
    // database error, such as a bad parameter, would not count as a refusal.
    db::StoredProc sp(QStringLiteral("SPUtbgMensagem"), &dm->ADOConnection1);
    EXPECT_THROW(sp.executa({{QStringLiteral("idMensagem"), id},
                             {QStringLiteral("dsTitulo"), QStringLiteral("Invadido")},
                             {QStringLiteral("dsMensagem"), QStringLiteral("x")},
                             {QStringLiteral("nnTipoMensagem"), 2},
                             {QStringLiteral("dtInicioCirculacao"), QDate(2026, 3, 10)},
                             {QStringLiteral("dtFimCirculacao"), QDate(2026, 3, 10)},
                             {QStringLiteral("flAtiva"), true},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}}),
                 db::ProcedimentoRecusado);
    EXPECT_EQ(ownerValue(QStringLiteral("select dsTitulo from tbgMensagem where idMensagem = %1").arg(id)).toString(),
              QStringLiteral("Manutenção"));

    // Recipients: the branches of the administrative branches found, then a group.
    g.pgcDados->setCurrentWidget(g.tbsDestinatarios);
    QStringList achados;
    // Set before the click that opens the dialog. The names found are copied out through the
    // reference, as the dialog is gone when they are checked.
    testsupport::NoSeletor<TfrmIncluirDestinatarioDaMensagem>([this, &achados](TfrmIncluirDestinatarioDaMensagem *d) {
        // Nothing is checked yet, so this click must be refused and leave the dialog usable for
        // the steps that follow.
        d->btnIncluir->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("Selecione pelo menos um grupo para incluir."));
        d->rbFilial->click();
        // The text typed does not occur in FILIAL PRAIA, so the match has to come from the
        // administrative branch above it.
        d->edtLocalizar->setText(QStringLiteral("litoral"));
        d->btnLocalizar->click();
        achados = textos(d->lsvLista);
        d->chkMarcaTodos->click();
        d->btnIncluir->click();
    });
    g.btnIncluirDestinatario->click();
    EXPECT_EQ(achados, QStringList{QStringLiteral("FILIAL PRAIA")});
    // No radio button is clicked this time, so the search runs on the kind the dialog starts with.
    testsupport::NoSeletor<TfrmIncluirDestinatarioDaMensagem>([](TfrmIncluirDestinatarioDaMensagem *d) {
        d->edtLocalizar->setText(QStringLiteral("NOTURNO"));
        d->btnLocalizar->click();
        d->chkMarcaTodos->click();
        d->btnIncluir->click();
    });
    g.btnIncluirDestinatario->click();
    // Each recipient row fills exactly one of the branch, group and user columns, so the query
    // demands that the others be null.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgDestinatarioMensagem where idMensagem = %1"
                                   " and ((idFilial = 2 and idVevev is null) or (idVevev = 179 and idFilial is null))"
                                   " and idUsuario is null").arg(id)), 2);
    EXPECT_EQ(textos(g.lsvDestinatarios), (QStringList{QStringLiteral("Filial"), QStringLiteral("Vevev")}));

    g.btnExcluirDestinatario->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione pelo menos um destinatário para excluir."));
    // Row 1 is the group, which is why the branch is what remains after the deletion.
    g.lsvDestinatarios->topLevelItem(1)->setCheckState(0, Qt::Checked);
    g.btnExcluirDestinatario->click();
    EXPECT_EQ(textos(g.lsvDestinatarios), QStringList{QStringLiteral("Filial")});

    // Readers.
    sql(QStringLiteral("insert into tbgMensagemLida (idUsuario, idMensagem, dtLeitura) values (9201, %1, '2026-03-10 09:15')").arg(id));
    // The reading was inserted directly in the database just before, so the list has to be loaded
    // when its tab is shown.
    g.pgcDados->setCurrentWidget(g.tbsQuemLeu);
    ASSERT_EQ(g.lsvQuemLeu->topLevelItemCount(), 1);
    EXPECT_EQ(g.lsvQuemLeu->topLevelItem(0)->text(0), QStringLiteral("10/03/2026 09:15"));
    EXPECT_EQ(g.lsvQuemLeu->topLevelItem(0)->text(1), QStringLiteral("opera"));
}

// An attachment goes to the upload peer as four parts in order (the file, its stored name, the folder, "I"),
// then gets its row and is listed without its time prefix; a refused upload leaves no row; a deletion removes
// the file first and the row after it, and a refused deletion keeps the row; a notice keeps its files.
TEST_F(Mensagens, ArquivosNoServidorWeb)
{
    // The peer reads this variable by reference, so the test switches between success and failure
    // by assigning to it between clicks.
    int status = 200;
    testsupport::HttpTestServer srv([&status](const testsupport::HttpTestRequest &r) {
        testsupport::HttpTestResponse resp;
        // A request without the right key gets 403 whatever the chosen status, so every success
        // below also proves that the key was sent.
        resp.status = r.headers.value("authorization") == "Bearer chave-de-teste" ? status : 403;
        return resp;
    });
    local->Ini->WriteString(QStringLiteral("ServidorWeb"), QStringLiteral("UrlServicos"), srv.baseUrl());
    testsupport::DefineSegredoDeTeste(QStringLiteral("ServidorWeb"), QStringLiteral("ChaveUpload"), QStringLiteral("chave-de-teste"));
    QTemporaryDir tmp;
    // The accents and the space are deliberate: the stored name must come out without them.
    const QString arquivo = tmp.path() + QStringLiteral("/Relatório Ação.pdf");
    {
        // The inner block closes the file, so its bytes are on disk before the upload reads them.
        QFile a(arquivo);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write("%PDF-1.4 aviso");
    }

    TfrmCadMensagem f;
    // Stands in for the file dialog. It returns the same path twice, yet a single request is
    // expected, so the repeat must be dropped.
    f.EscolheArquivos = [&](const QString &titulo, const QString &) {
        EXPECT_EQ(titulo, QStringLiteral("Abrir arquivo de retorno"));
        return QStringList{arquivo, arquivo};
    };
    f.show();
    const int id = nova(f, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"), QStringLiteral("Anexos"), QStringLiteral("Ver anexo."));
    ASSERT_GT(id, 0) << msgs.texts().join('\n').toStdString();
    f.pgcDados->setCurrentWidget(f.tbsArquivos);
    f.btnIncluirArquivo->click();
    ASSERT_EQ(srv.requests().size(), 1) << msgs.last().toStdString();
    const QByteArray corpo = srv.requests()[0].body;
    EXPECT_EQ(srv.requests()[0].path, QByteArray("/adm/Upload.aspx"));
    EXPECT_EQ(partes(corpo), (QList<QByteArray>{"File", "nmArquivo", "dsCaminho", "sgOperacao"}));
    EXPECT_TRUE(corpo.contains("%PDF-1.4 aviso"));
    const QByteArray guardado = campo(corpo, "nmArquivo");
    // The stored name is fifteen digits, a hyphen and the cleaned name: Relatório Ação.pdf becomes
    // Relatorio_Acao.pdf.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{15}-Relatorio_Acao\\.pdf$")).match(QString::fromLatin1(guardado)).hasMatch())
        << guardado.toStdString();
    EXPECT_EQ(campo(corpo, "dsCaminho"), QByteArray("/ArquivosAnexados/MensagensUsuario"));
    EXPECT_EQ(campo(corpo, "sgOperacao"), QByteArray("I"));
    // Joining the names also checks the count, since a second row would add a comma and another
    // name.
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(nmArquivo, ',') from tbgArquivoMensagem where idMensagem = %1").arg(id))
                  .toByteArray(),
              guardado);
    EXPECT_EQ(textos(f.lsvArquivos), QStringList{QStringLiteral("Relatorio_Acao.pdf")});

    // From here the peer fails although the key is right, which covers the refused upload and,
    // further down, the refused deletion.
    status = 500;
    f.btnIncluirArquivo->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("ERRO: "))) << msgs.last().toStdString();
    // The one row left is that of the first upload.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgArquivoMensagem")), 1);

    // The notice keeps its file, so it is not deleted.
    f.tbtExclui->click();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgMensagem where idMensagem = %1").arg(id)), 1);

    f.pgcDados->setCurrentWidget(f.tbsArquivos);
    f.lsvArquivos->setCurrentItem(f.lsvArquivos->topLevelItem(0));
    f.btnExcluirArquivo->click();   // refused by the peer: the row stays
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("ERRO: "))) << msgs.last().toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgArquivoMensagem")), 1);
    EXPECT_EQ(f.lsvArquivos->topLevelItemCount(), 1);

    status = 200;
    // The refused attempts also reached the peer, so the new request is counted from here and not
    // from a fixed total.
    const int antes = srv.requests().size();
    f.lsvArquivos->setCurrentItem(f.lsvArquivos->topLevelItem(0));
    f.btnExcluirArquivo->click();
    ASSERT_EQ(srv.requests().size(), antes + 1);
    const QByteArray apaga = srv.requests().last().body;
    EXPECT_EQ(campo(apaga, "sgOperacao"), QByteArray("D"));
    // The peer must be asked for the stored name with its digits, not for the shorter one shown in
    // the list.
    EXPECT_EQ(campo(apaga, "nmArquivo"), guardado);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgArquivoMensagem")), 0);
    EXPECT_EQ(f.lsvArquivos->topLevelItemCount(), 0);
}
