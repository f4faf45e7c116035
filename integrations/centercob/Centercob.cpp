/*
 * Carries billing files to and from the CENTERCOB server by FTP and keeps the database in step
 * with them. Outbound, GeraArquivo yields a file id, and a list of ids goes to SalvaArquivos or
 * EnviaArquivos; both write through GravaArquivos, which turns the rows of a cursor into files,
 * and mark the files with MarcaEnviado. Inbound, BaixaRetornos gives one entry for each fetched
 * file, and ProcessaRetorno stores its content before it renames the file on the server.
 * EnviaArquivos and BaixaRetornos refuse to start with incomplete settings.
 */
#include "integrations/centercob/Centercob.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"
#include "core/net/Segredos.h"
#include "core/report/PortaBruta.h"
#include "core/util/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>

namespace centercob {

namespace {

const QString kSecao = QStringLiteral("CENTERCOB");
const QString kServico = QStringLiteral("O servidor da CENTERCOB");
// Folders on the server: remittances are uploaded to this one, while returns are listed, fetched
// and renamed in the other.
const QString kEnviados = QStringLiteral("/Enviados");
const QString kRecebidos = QStringLiteral("/Recebidos");

// The log is optional: with an empty one the text is dropped, so callers need no test of their
// own.
void registra(const Registro &log, const QString &texto)
{
    if (log)
        log(texto);
}

} // namespace

// Without an ini the result holds little more than port 21 and TLS when offered; the empty host is
// then reported by FaltaConfiguracao instead of failing here.
TConfigCentercob TConfigCentercob::Le(const TIniFile *ini)
{
    TConfigCentercob c;
    c.ftp.port = 21;
    c.ftp.tlsIfOffered = true;
    if (!ini)
        return c;
    c.ftp.host = ini->ReadString(kSecao, QStringLiteral("Host")).trimmed();
    c.ftp.port = ini->ReadInteger(kSecao, QStringLiteral("Porta"), 21);
    c.ftp.user = ini->ReadString(kSecao, QStringLiteral("Usuario"));
    // The password is asked of net::Segredo, under the same section name, and not read from the
    // ini like the values around it.
    c.ftp.password = net::Segredo(kSecao, QStringLiteral("Senha"));
    c.ftp.caFile = ini->ReadString(kSecao, QStringLiteral("CertificadoCA"));
    // Sending and fetching have separate switches: when the ini says nothing, sending is active
    // and fetching passive.
    c.passivoEnvio = ini->ReadBool(kSecao, QStringLiteral("PassivoEnvio"), false);
    c.passivoRetorno = ini->ReadBool(kSecao, QStringLiteral("PassivoRetorno"), true);
    return c;
}

// An empty text means that host, user and password are all present; callers throw NaoConfigurado
// with any other. The port and the CA file are not demanded.
QString TConfigCentercob::FaltaConfiguracao() const
{
    return net::PrimeiraFalta(kServico, kSecao, {{ftp.host, "Host"}, {ftp.user, "Usuario"}, {ftp.password, "Senha", true}});
}

// Works on a copy, so the shared ftp settings stay unchanged and sending and fetching differ only
// in the passive mode.
net::FtpConfig TConfigCentercob::envio() const
{
    net::FtpConfig f = ftp;
    f.passive = passivoEnvio;
    return f;
}

net::FtpConfig TConfigCentercob::retorno() const
{
    net::FtpConfig f = ftp;
    f.passive = passivoRetorno;
    return f;
}

TPendentes LePendentes()
{
    db::Query q;
    q.setSQL(QStringLiteral("select count(*) filter (where cdOcorrencia = 'I') as qtI,"
                            "       count(*) filter (where cdOcorrencia = 'A') as qtA,"
                            "       count(*) filter (where cdOcorrencia = 'C') as qtC"
                            "  from cntArquivoCobranca_Detalhes where idArquivoCobranca is null"));
    q.open();
    TPendentes p;
    p.novas = q.fieldByName(QStringLiteral("qtI")).asInteger();
    p.alteradas = q.fieldByName(QStringLiteral("qtA")).asInteger();
    p.canceladas = q.fieldByName(QStringLiteral("qtC")).asInteger();
    return p;
}

int GeraArquivo()
{
    // The inputs without a value go as typed nulls, which still tell the type of the parameter.
    const QVariantMap r = TAcao::Proc(QStringLiteral("SPIcntArquivoCobranca"),
                                      {{QStringLiteral("nnArquivo"), 0},
                                       {QStringLiteral("dtGeracao"), QVariant(QMetaType::fromType<QDateTime>())},
                                       {QStringLiteral("dtEnviado"), QVariant(QMetaType::fromType<QDateTime>())},
                                       {QStringLiteral("nnArquivoDia"), QVariant(QMetaType::fromType<int>())},
                                       {QStringLiteral("nmArquivo"), QVariant(QMetaType::fromType<QString>())},
                                       {QStringLiteral("idArquivoCobranca"), QVariant(), db::ParamDir::Out},
                                       {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    // If the procedure gives no id, the conversion yields 0, so 0 means that no file was created.
    return r.value(QStringLiteral("idArquivoCobranca")).toInt();
}

// Holds all the rows and files in memory at once, unlike GravaArquivos, which reads the same
// function in batches. Without ids the database is not asked.
QList<TArquivoRemessa> LeArquivos(const QList<int> &ids, const QString &chaveSegredos)
{
    if (ids.isEmpty())
        return {};
    db::Query q;
    q.setSQL(QStringLiteral("select * from fnLinhasArquivoCobranca(:ids::integer[], :chave)"));
    q.bind(QStringLiteral("ids"), db::ArrayDeChaves(ids));
    q.bind(QStringLiteral("chave"), chaveSegredos);
    return MontaArquivosRemessa(LinhasDaConsulta(q.abreBruto()));
}

namespace {

// The file written as its records come, in Windows-1252 with CR LF after each, a block at a time.
class ArquivoEmDisco : public TMontadorRemessa::Destino {
public:
    // The callback is kept by reference, so it must outlive this object; the parameter of
    // GravaArquivos does.
    ArquivoEmDisco(const QString &pasta, const ArquivoGravado &gravado) : m_pasta(pasta), m_gravado(gravado) {}
    void abre(int id, const QString &nome) override
    {
        m_id = id;
        m_nome = nome;
        m_caminho = QDir(m_pasta).filePath(nome);
        // QSaveFile writes to a temporary file and puts it under the final name only at commit, so
        // a failure midway leaves no half-written remittance there.
        m_arquivo = std::make_unique<QSaveFile>(m_caminho);
        if (!m_arquivo->open(QIODevice::WriteOnly))
            throw std::runtime_error(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                                         .arg(m_caminho, m_arquivo->errorString()).toStdString());
        m_bloco.clear();
        // Room for a full block plus the record that crosses the limit, because registro tests the
        // size only after appending.
        m_bloco.reserve(kBloco + kTamanhoRegistro + 2);
    }
    void registro(const QString &r) override
    {
        report::AcrescentaWindows1252(m_bloco, r);
        m_bloco.append("\r\n", 2);
        if (m_bloco.size() >= kBloco)
            descarrega();
    }
    // Writes what is left of the last block, commits and only then reports the file, so an id
    // passed to the callback stands for a complete file. The file object is released after the
    // commit test, since the error text is read from it.
    void fecha(int, const util::Dinheiro &) override
    {
        descarrega();
        if (!m_arquivo->commit())
            falhaGravacao();
        m_arquivo.reset();
        // Only the owner may read or write the file, as its records can hold card data.
        QFile::setPermissions(m_caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (m_gravado)
            m_gravado(m_id, m_nome, m_caminho);
    }
private:
    static constexpr qsizetype kBloco = 1 << 20;
    void descarrega()
    {
        // A short write counts as a failure too, so a full disk cannot yield a truncated file that
        // is then committed.
        if (m_arquivo->write(m_bloco) != m_bloco.size())
            falhaGravacao();
        m_bloco.clear();
    }
    [[noreturn]] void falhaGravacao()
    {
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(m_caminho, m_arquivo->errorString()).toStdString());
    }
    QString m_pasta;
    const ArquivoGravado &m_gravado;
    int m_id = 0;
    QString m_nome, m_caminho;
    std::unique_ptr<QSaveFile> m_arquivo;
    QByteArray m_bloco;
};

} // namespace

// Files finished before an exception stay on disk and have already been reported through gravado,
// so the caller decides what becomes of them: SalvaArquivos marks them, EnviaArquivos deletes
// them.
void GravaArquivos(const QList<int> &ids, const QString &chaveSegredos, const QString &pasta, const ArquivoGravado &gravado)
{
    if (ids.isEmpty())
        return;
    QDir().mkpath(pasta);
    db::Connection *c = db::mainConnection();
    // The rows come from a cursor a batch at a time; each batch is turned into records and written at once.
    db::Transaction t(*c);
    db::Query d(c);
    // A cursor declared without hold exists only inside its transaction, which is why the
    // transaction opened above stays open until the last batch is written.
    d.setSQL(QStringLiteral("declare qv_remessa_centercob no scroll cursor for"
                            " select * from fnLinhasArquivoCobranca(:ids::integer[], :chave)"));
    d.bind(QStringLiteral("ids"), db::ArrayDeChaves(ids));
    d.bind(QStringLiteral("chave"), chaveSegredos);
    d.execSQL();
    ArquivoEmDisco destino(pasta, gravado);
    TMontadorRemessa montador(destino);
    db::Query lote(c);
    lote.setSQL(QStringLiteral("fetch forward 2000 from qv_remessa_centercob"));
    // With 4500 rows the fetches bring 2000, 2000 and 500, and the fourth brings none and ends the
    // loop. The builder lives outside it, so a file may continue from one batch into the next.
    for (;;) {
        const db::ResultadoBruto r = lote.abreBruto();
        if (r.linhas() == 0)
            break;
        for (const TLinhaRemessa &l : LinhasDaConsulta(r))
            montador.linha(l);
    }
    // Tells the builder that the rows are over, as no further line will come to end the last file.
    montador.fim();
    c->exec(QStringLiteral("close qv_remessa_centercob"));
    t.commit();
}

// Only the id carries a value; the other inputs go as typed nulls. EnviaArquivos treats an
// exception from here as a failed file.
void MarcaEnviado(int idArquivoCobranca)
{
    TAcao::Proc(QStringLiteral("SPUcntArquivoCobranca"),
                {{QStringLiteral("idArquivoCobranca"), idArquivoCobranca},
                 {QStringLiteral("nnArquivo"), QVariant(QMetaType::fromType<int>())},
                 {QStringLiteral("dtGeracao"), QVariant(QMetaType::fromType<QDateTime>())},
                 {QStringLiteral("dtEnviado"), QVariant(QMetaType::fromType<QDateTime>())},
                 {QStringLiteral("nnArquivoDia"), QVariant(QMetaType::fromType<int>())},
                 {QStringLiteral("nmArquivo"), QVariant(QMetaType::fromType<QString>())},
                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

QStringList SalvaArquivos(const QList<int> &ids, const QString &chaveSegredos, const QString &pasta)
{
    // Each file is marked sent once it is on disk: the ones written before a failure too.
    QList<int> escritos;
    QStringList gravados;
    // Runs only after GravaArquivos has returned or thrown, because the callback comes while the
    // cursor's transaction is still open.
    const auto marca = [&] {
        for (int id : std::as_const(escritos))
            MarcaEnviado(id);
    };
    try {
        GravaArquivos(ids, chaveSegredos, pasta, [&](int id, const QString &, const QString &caminho) {
            escritos << id;
            gravados << caminho;
        });
    } catch (...) {
        marca();
        throw;
    }
    marca();
    return gravados;
}

TResultadoEnvio EnviaArquivos(const QList<int> &ids, const QString &chaveSegredos, const TConfigCentercob &cfg,
                              const QString &pastaTrabalho, const Registro &log)
{
    // Without the server's settings nothing is read, written or contacted.
    if (const QString falta = cfg.FaltaConfiguracao(); !falta.isEmpty())
        throw net::NaoConfigurado(falta);
    TResultadoEnvio res;
    // The work folder keeps card data for a moment: the user's own.
    QDir().mkpath(pastaTrabalho);
    QFile::setPermissions(pastaTrabalho, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    struct Escrito {
        int idArquivoCobranca;
        QString nome;
    };
    // The two lists are filled by the same callback, so position i in both is the same file; the
    // upload loop relies on it.
    QList<Escrito> arquivos;
    QStringList locais;
    try {
        GravaArquivos(ids, chaveSegredos, pastaTrabalho, [&](int id, const QString &nome, const QString &caminho) {
            arquivos << Escrito{id, nome};
            locais << caminho;
        });
    } catch (...) {
        // Removes the files already finished, so no card data stays behind when the writing fails.
        // Nothing has been sent or marked at this point.
        for (const QString &l : std::as_const(locais))
            QFile::remove(l);
        throw;
    }
    if (arquivos.isEmpty())
        return res;

    net::FtpClient ftp(cfg.envio());
    registra(log, QStringLiteral("Conectando ao servidor '%1'...").arg(cfg.ftp.host));
    registra(log, QString());
    // The account and its folder first: without them nothing is sent and nothing is marked.
    QStringList nomes;
    // The listing serves as a test of login and folder; the names it returns are not used.
    const net::FtpResult conexao = ftp.list(kEnviados, nomes);
    if (!conexao.ok) {
        registra(log, QStringLiteral("ERRO: ") + conexao.error);
        for (const Escrito &a : std::as_const(arquivos))
            res.falhos << a.nome;
        for (const QString &l : std::as_const(locais))
            QFile::remove(l);
        return res;
    }
    registra(log, QStringLiteral("Conectado."));
    registra(log, QString());
    bool parado = false;
    // With three files and the connection lost on the second, the first ends in enviados and the
    // other two in falhos, the third without an attempt. An error of another kind fails only its
    // own file.
    for (qsizetype i = 0; i < arquivos.size(); ++i) {
        const Escrito &a = arquivos[i];
        if (parado) {
            res.falhos << a.nome;
            continue;
        }
        registra(log, QStringLiteral("Enviando arquivo '%1'...").arg(a.nome));
        const net::FtpResult r = ftp.upload(locais[i], kEnviados, a.nome);
        if (!r.ok) {
            registra(log, QStringLiteral("ERRO: ") + r.error);
            res.falhos << a.nome;
            // Without a connection no other file can go.
            if (r.falhou == net::FtpResult::Conexao)
                parado = true;
            continue;
        }
        // A file counts as sent only when it was both uploaded and marked; one that was uploaded
        // but could not be marked goes to falhos, and the loop goes on.
        try {
            MarcaEnviado(a.idArquivoCobranca);
        } catch (const std::exception &e) {
            registra(log, QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()));
            res.falhos << a.nome;
            continue;
        }
        registra(log, QStringLiteral("Arquivo '%1' enviado com sucesso.").arg(a.nome));
        res.enviados << a.nome;
    }
    registra(log, QString());
    registra(log, QStringLiteral("Desconectado"));
    // The local copies go whether or not their upload worked: a new attempt writes them again from
    // the database.
    for (const QString &l : std::as_const(locais))
        QFile::remove(l);
    return res;
}

// Returns only the files that really arrived, even after an error partway; the errors themselves
// go to the log. Nothing is renamed on the server here, so a file stays available until
// ProcessaRetorno has dealt with it.
QList<TArquivoRetorno> BaixaRetornos(const TConfigCentercob &cfg, const QString &pasta, const Registro &log)
{
    if (const QString falta = cfg.FaltaConfiguracao(); !falta.isEmpty())
        throw net::NaoConfigurado(falta);
    QList<TArquivoRetorno> out;
    net::FtpClient ftp(cfg.retorno());
    registra(log, QStringLiteral("Conectando ao servidor '%1'...").arg(cfg.ftp.host));
    QDir().mkpath(pasta);
    bool conectou = false;
    // Two passes, since a name such as a.txt.ret does not end in .txt. A processed file is renamed
    // to end in .ok and so fits neither mask.
    const std::pair<const char *, const char *> passes[] = {{"*.txt", "Baixando arquivos txt..."},
                                                            {"*.txt.ret", "Baixando arquivos ret..."}};
    for (const auto &[mascara, aviso] : passes) {
        QStringList nomes;
        const net::FtpResult l = ftp.list(kRecebidos, nomes, QString::fromLatin1(mascara));
        if (!l.ok) {
            registra(log, QStringLiteral("ERRO: ") + l.error);
            // Without a connection the second mask would fail as well, so the loop ends; after
            // another error it is still tried.
            if (l.falhou == net::FtpResult::Conexao)
                break;
            continue;
        }
        if (!conectou) {
            conectou = true;
            registra(log, QStringLiteral("Conectado."));
        }
        if (!nomes.isEmpty())
            registra(log, QString::fromUtf8(aviso));
        for (const QString &nome : std::as_const(nomes)) {
            // A name is a file of the folder, never a path.
            if (nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) || nome == QLatin1String("..")) {
                registra(log, QStringLiteral("ERRO: nome de arquivo inválido no servidor: %1").arg(nome));
                continue;
            }
            const QString local = QDir(pasta).filePath(nome);
            const net::FtpResult d = ftp.download(kRecebidos, nome, local);
            // A failed download gives up the remaining names of this mask, but the next mask is
            // still listed.
            if (!d.ok) {
                registra(log, QStringLiteral("ERRO: ") + d.error);
                break;
            }
            out << TArquivoRetorno{QStringLiteral("FTP"), local, nome};
        }
    }
    if (conectou)
        registra(log, QStringLiteral("Desconectado"));
    return out;
}

TProcessamento ProcessaRetorno(const TArquivoRetorno &arq, const TConfigCentercob &cfg, const Registro &log)
{
    TProcessamento p;
    const QString nome = QFileInfo(arq.local).fileName();
    // The layout is taken from the local file name alone, and 0 stands for a name that fits
    // neither kind; the file is then not even opened.
    const int layout = LayoutDoArquivo(nome);
    if (layout == 0) {
        p.situacao = TProcessamento::Invalido;
        p.mensagem = QStringLiteral("Arquivo inválido. Não é RET nem TXT");
        return p;
    }
    // A return processed before is not read or stored again, but it still goes on to the rename
    // below, so a mark that failed the last time gets another attempt.
    const bool jaProcessado = RetornoJaProcessado(nome);
    if (!jaProcessado) {
        try {
            QFile f(arq.local);
            if (!f.open(QIODevice::ReadOnly))
                throw RetornoInvalido(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(arq.local, f.errorString()));
            const TRetornoLido lido = LeRetorno(layout, f.readAll());
            // The storing runs as one action, and the code below it is reached only if no
            // exception came out.
            TAcao::Executa([&](TAcao &) { p.resultado = GravaRetorno(nome, lido); });
        } catch (const RetornoInvalido &e) {
            // Leaves before the rename, so a file that could not be read or stored keeps its name
            // on the server and can be fetched again.
            p.situacao = TProcessamento::Erro;
            p.mensagem = e.motivo();
            return p;
        } catch (const std::exception &e) {
            p.situacao = TProcessamento::Erro;
            p.mensagem = QString::fromUtf8(e.what());
            return p;
        }
    }
    p.situacao = jaProcessado ? TProcessamento::JaProcessado : TProcessamento::Processado;
    // Committed: the fetched file is marked on the server so that it is not fetched again.
    if (arq.origem == QLatin1String("FTP") && !arq.remoto.isEmpty()) {
        registra(log, layout == 2 ? QStringLiteral("Alterando o arquivo para que ele não seja baixado novamente...")
                                  : QStringLiteral("Marcando arquivo para que ele não seja baixado novamente..."));
        net::FtpClient ftp(cfg.retorno());
        // For example, a.txt becomes a.txt.ok. A failed rename is only logged and the result stays
        // as it was, since the data is already stored.
        const net::FtpResult r = ftp.rename(kRecebidos, arq.remoto, arq.remoto + QStringLiteral(".ok"));
        if (!r.ok)
            registra(log, QStringLiteral("ERRO: ") + r.error);
    }
    return p;
}

} // namespace centercob
